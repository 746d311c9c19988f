#pragma once

#include <deque>
#include <memory_resource>
#include <optional>
#include <unordered_map>

#include "host/formula/formula_pool.h"
#include "host/workbook/packed_cell.h"

namespace host {

class Sheet;

/// One sequence of packed cells. Every cell is appended; when one came out of order, the sequence
/// is sorted before it is next read.
class Cells final : public ICells {
 public:
  explicit Cells(Sheet& sheet);

  void SetCell(const Cell& cell) override;
  void SetFormulaCell(const Cell& cell, TokenSpan formula) override;
  void SetGroupAnchor(const Cell& cell, TokenSpan formula, const FormulaGroup& group) override;
  void SetGroupMember(const Cell& cell, CellAddress anchor) override;

  std::optional<StoredCell> FindCell(CellAddress address) const override;
  std::unique_ptr<IRowCursor> Rows() const override;
  std::unique_ptr<IRowCursor> RowsFrom(i32 firstRow) const override;
  void ReadFormula(FormulaId id, TokenVector& tokens) const override;

  FilledCellCounts CountFilledCells() const override;
  std::optional<CellRange> UsedRange() const override;
  void SetUsedRange(const CellRange& range) override;

 private:
  class RowCursor;
  using Sequence = std::pmr::deque<PackedCell>;

  static constexpr u32 kNoGroup = 0xFFFFFFFF;

  struct FormulaEntry {
    u64 valueBits;
    FormulaId formula;
    u32 group;
  };

  /// The flags of the formulas as read, one for each entry. They take few values, so an entry
  /// holds only the place of its own among them.
  class FormulaFlags {
   public:
    explicit FormulaFlags(std::pmr::memory_resource* memory) : kinds_(memory) {}

    void Append(std::optional<u16> flags);
    std::optional<u16> At(size_t entry) const;

   private:
    /// Of an entry whose value came after every place was taken.
    static constexpr u8 kRare = 0xFF;

    std::pmr::deque<u8> kinds_;
    std::vector<std::optional<u16>> values_;
    std::unordered_map<size_t, std::optional<u16>> rare_;
  };

  struct Group {
    FormulaGroup shape;
    FormulaId formula;
    mutable bool anchorReplaced = false;
  };

  void Append(const PackedCell& cell);
  void NoteAppended(const PackedCell& cell);
  void NotePlace(u64 place, i32 column);
  void AppendWithFormula(const Cell& cell, FormulaId formula, u32 group);
  void Unpack(const PackedCell& packed, StoredCell& cell) const;
  const Sequence& Ordered() const;
  void NoteReplaced(const PackedCell& packed) const;
  void NoteFlags(const Cell& cell);
  void CountFilled(const PackedCell& cell);
  void RecountFilled() const;
  u8 FlagsAt(u64 place) const;

  // Deques grow without holding their content twice. Even an empty one takes memory, which the
  // formulas' take only on a sheet that has some.
  mutable Sequence cells_;
  std::optional<std::pmr::deque<FormulaEntry>> formulaEntries_;
  std::optional<FormulaFlags> formulaFlags_;
  std::optional<std::deque<Group>> groups_;

  mutable bool ordered_ = true;
  /// Of the cells appended; made anew when they are put in order.
  mutable FilledCellCounts filled_;
  /// The first place after every cell.
  u64 endPlace_ = 0;
  i32 firstColumn_ = kLastColumn;
  i32 lastColumn_ = 0;
  std::optional<CellRange> declaredRange_;
  FormulaPool formulas_;
  std::unordered_map<u64, u32> groupsByAnchor_;
  /// Few cells have flags, so they are kept apart, by place.
  std::unordered_map<u64, u8> flagBytes_;
};

}  // namespace host
