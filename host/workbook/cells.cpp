/*
 * Stores a sheet's cells as one sequence in order of place, with formulas, groups and flag bytes
 * kept beside it. Setters append without looking for an earlier cell at the same place; one that
 * does not come after all the others just clears ordered_. Reads of cells go through Ordered(),
 * which sorts, lets the last cell set at a place win and recounts, so even a const read can
 * rearrange the sequence. A packed cell with a formula holds an index into formulaEntries_, and
 * Unpack joins the parts again.
 */
#include "host/workbook/cells.h"

#include <algorithm>

#include "host/workbook/book.h"

namespace host {

class Cells::RowCursor final : public IRowCursor {
 public:
  RowCursor(const Cells& cells, Sequence::const_iterator first)
      : cells_(cells), next_(first), end_(cells.Ordered().end()) {}

  std::span<const StoredCell> NextRow() override {
    // On copies, which stay in registers.
    auto next = next_;
    const auto end = end_;
    if (next == end) return {};
    size_t count = 0;
    for (const i32 row = next->Row(); next != end && next->Row() == row; ++next, ++count) {
      // The buffer grows to the longest row met and is reused, so a returned span holds only until
      // the next call.
      if (count == row_.size()) row_.emplace_back();
      auto& cell = row_[count];
      if (next->HasFormula()) {
        cells_.Unpack(*next, cell);
      } else {
        // The slot may still hold a cell of an earlier row, so what a plain cell lacks must be
        // cleared.
        cell.formula.reset();
        cell.group = nullptr;
        cell.formulaFlagsAsRead.reset();
        next->Unpack(next->Payload(), cell);
        cell.flagsByteAsRead = cells_.FlagsAt(next->Place());
      }
    }
    next_ = next;
    return {row_.data(), count};
  }

 private:
  const Cells& cells_;
  Sequence::const_iterator next_;
  Sequence::const_iterator end_;
  std::vector<StoredCell> row_;
};

void Cells::FormulaFlags::Append(std::optional<u16> flags) {
  // The formulas of a sheet nearly all have the flags of the one before.
  if (!kinds_.empty() && kinds_.back() != kRare && values_[kinds_.back()] == flags) {
    return kinds_.push_back(kinds_.back());
  }
  const auto found = std::ranges::find(values_, flags);
  if (found != values_.end()) {
    kinds_.push_back(static_cast<u8>(found - values_.begin()));
  } else if (values_.size() < kRare) {
    // The new value's index is the size before the push. Kinds 0 to 254 are places in values_; 255
    // is left for kRare.
    kinds_.push_back(static_cast<u8>(values_.size()));
    values_.push_back(flags);
  } else {
    // Keyed before kinds_ grows, when its size is still this entry's own index, the one At() looks
    // up.
    rare_[kinds_.size()] = flags;
    kinds_.push_back(kRare);
  }
}

std::optional<u16> Cells::FormulaFlags::At(size_t entry) const {
  const auto kind = kinds_[entry];
  return kind != kRare ? values_[kind] : rare_.at(entry);
}

Cells::Cells(Sheet& sheet) : cells_(&sheet.Memory()) {}

inline void Cells::Append(const PackedCell& cell) {
  cells_.push_back(cell);
  NoteAppended(cell);
}

inline void Cells::CountFilled(const PackedCell& cell) {
  // A cell with a formula counts as one whatever its value.
  if (cell.HasFormula()) {
    ++filled_.formulas;
  } else if (cell.HasValue()) {
    ++filled_.values;
  }
}

// A member whose anchor was replaced keeps only its value.
void Cells::RecountFilled() const {
  filled_ = {};
  for (const auto& cell : cells_) {
    bool formula = cell.HasFormula();
    if (formula) {
      const auto group = (*formulaEntries_)[cell.Payload()].group;
      formula = group == kNoGroup || !(*groups_)[group].anchorReplaced;
    }
    if (formula) {
      ++filled_.formulas;
    } else if (cell.HasValue()) {
      ++filled_.values;
    }
  }
}

inline void Cells::NoteAppended(const PackedCell& cell) {
  CountFilled(cell);
  NotePlace(cell.Place(), cell.Column());
}

inline void Cells::NotePlace(u64 place, i32 column) {
  // endPlace_ is one past the highest place so far. After place 5 it is 6, so another cell at 5
  // also clears ordered_, and the duplicate gets resolved in Ordered().
  if (place < endPlace_) {
    ordered_ = false;
  } else {
    endPlace_ = place + 1;
  }
  firstColumn_ = std::min(firstColumn_, column);
  lastColumn_ = std::max(lastColumn_, column);
}

void Cells::AppendWithFormula(const Cell& cell, FormulaId formula, u32 group) {
  PackedCell packed(cell);
  if (!formulaEntries_) {
    formulaEntries_.emplace(cells_.get_allocator());
    formulaFlags_.emplace(cells_.get_allocator().resource());
  }
  // Flags and entries are appended in step, so one index serves both.
  formulaFlags_->Append(cell.formulaFlagsAsRead);
  // The value bits must be saved here, since SetFormulaIndex overwrites the payload that holds
  // them.
  formulaEntries_->push_back({packed.Payload(), formula, group});
  packed.SetFormulaIndex(formulaEntries_->size() - 1);
  Append(packed);
  NoteFlags(cell);
}

// Packed in place: a copy through the stack stalls, since it is stored in halves and loaded whole.
// What is noted of it comes from `cell`, which is in the cache already, and has no formula.
void Cells::SetCell(const Cell& cell) {
  cells_.emplace_back(cell);
  if (!std::holds_alternative<std::monostate>(cell.value)) ++filled_.values;
  NotePlace(PackedCell::PlaceOf(cell.address), cell.address.column);
  NoteFlags(cell);
}

inline void Cells::NoteFlags(const Cell& cell) {
  if (cell.flagsByteAsRead != 0) {
    flagBytes_[PackedCell::PlaceOf(cell.address)] = cell.flagsByteAsRead;
  } else if (!flagBytes_.empty()) {
    // Flags are keyed by place and not by cell, so a cell set again without flags must drop those
    // of the one before.
    flagBytes_.erase(PackedCell::PlaceOf(cell.address));
  }
}

inline u8 Cells::FlagsAt(u64 place) const {
  if (flagBytes_.empty()) return 0;
  const auto found = flagBytes_.find(place);
  return found != flagBytes_.end() ? found->second : u8{0};
}

void Cells::SetFormulaCell(const Cell& cell, TokenSpan formula) {
  AppendWithFormula(cell, formulas_.Add(formula), kNoGroup);
}

void Cells::SetGroupAnchor(const Cell& cell, TokenSpan formula, const FormulaGroup& group) {
  // Both checks come before any change, so a rejected group leaves nothing behind.
  if (cell.address != group.anchor || !group.range.IsValid()) Throw(E_INVALIDARG);
  if (!groups_) groups_.emplace();
  const auto index = static_cast<u32>(groups_->size());
  groups_->push_back({group, formulas_.Add(formula)});
  AppendWithFormula(cell, groups_->back().formula, index);
  // A second group with the same anchor takes over the key, and members set from then on join the
  // newer one.
  groupsByAnchor_[PackedCell::PlaceOf(group.anchor)] = index;
}

void Cells::SetGroupMember(const Cell& cell, CellAddress anchor) {
  const auto found = groupsByAnchor_.find(PackedCell::PlaceOf(anchor));
  // The grid check matters although the lookup came first: row 0 with column kColumnCount has the
  // same place as row 1, column 0, and could find a group that is not meant. Without a group the
  // cell keeps its value alone.
  if (!anchor.IsOnGrid() || found == groupsByAnchor_.end()) return SetCell(cell);
  const auto& group = (*groups_)[found->second];
  if (group.shape.kind == FormulaGroup::Kind::Array && !group.shape.range.Contains(cell.address)) {
    return SetCell(cell);
  }
  AppendWithFormula(cell, group.formula, found->second);
}

inline void Cells::Unpack(const PackedCell& packed, StoredCell& cell) const {
  cell.formula.reset();
  cell.group = nullptr;
  cell.flagsByteAsRead = FlagsAt(packed.Place());
  cell.formulaFlagsAsRead.reset();
  if (!packed.HasFormula()) return packed.Unpack(packed.Payload(), cell);

  const auto& entry = (*formulaEntries_)[packed.Payload()];
  packed.Unpack(entry.valueBits, cell);
  cell.formulaFlagsAsRead = formulaFlags_->At(packed.Payload());
  if (entry.group != kNoGroup) {
    const auto& group = (*groups_)[entry.group];
    // Leaves both group and formula empty, so the cell reads as a plain value.
    if (group.anchorReplaced) return;
    cell.group = &group.shape;
  }
  cell.formula = entry.formula;
}

void Cells::NoteReplaced(const PackedCell& packed) const {
  StoredCell cell;
  Unpack(packed, cell);
  // The mark is on the group, which its members share, so they all lose the formula at once.
  if (cell.IsAnchor()) (*groups_)[(*formulaEntries_)[packed.Payload()].group].anchorReplaced = true;
}

const Cells::Sequence& Cells::Ordered() const {
  if (ordered_) return cells_;
  // Stability keeps cells of one place in the order they were set, which is what makes the last
  // one win. Set at places 7, 3, 7, they sort to 3, 7, 7, and the second 7 overwrites the first.
  std::ranges::stable_sort(cells_, {}, &PackedCell::Place);
  // ordered_ is false only after a second cell at least, so there is a first one to keep.
  auto kept = cells_.begin();
  for (auto next = kept + 1; next != cells_.end(); ++next) {
    if (next->Place() == kept->Place()) {
      NoteReplaced(*kept);
    } else {
      ++kept;
    }
    *kept = *next;
  }
  cells_.erase(kept + 1, cells_.end());
  ordered_ = true;
  // Replaced cells were counted when appended, and a replaced anchor turns its members into plain
  // values, so the running counts no longer hold.
  RecountFilled();
  return cells_;
}

std::optional<StoredCell> Cells::FindCell(CellAddress address) const {
  if (!address.IsOnGrid()) return std::nullopt;
  const auto place = PackedCell::PlaceOf(address);
  const auto found = std::ranges::lower_bound(Ordered(), place, {}, &PackedCell::Place);
  if (found == cells_.end() || found->Place() != place) return std::nullopt;
  StoredCell cell;
  Unpack(*found, cell);
  return cell;
}

std::unique_ptr<IRowCursor> Cells::Rows() const {
  return std::make_unique<RowCursor>(*this, Ordered().begin());
}

std::unique_ptr<IRowCursor> Cells::RowsFrom(i32 firstRow) const {
  const auto& ordered = Ordered();
  // A negative row starts at the first. kRowCount gives a place past every cell, so a row beyond
  // the grid yields a cursor that is at its end.
  const auto firstPlace = PackedCell::PlaceOf({std::clamp(firstRow, 0, kRowCount), 0});
  return std::make_unique<RowCursor>(
      *this, std::ranges::lower_bound(ordered, firstPlace, {}, &PackedCell::Place));
}

void Cells::ReadFormula(FormulaId id, TokenVector& tokens) const { formulas_.Read(id, tokens); }

FilledCellCounts Cells::CountFilledCells() const {
  Ordered();
  return filled_;
}

std::optional<CellRange> Cells::UsedRange() const {
  if (Ordered().empty()) return declaredRange_;
  // Rows come from the two ends of the sorted cells. Columns are not sorted across rows, so their
  // bounds are tracked on appending; dropping duplicates cannot change them.
  const CellRange cells{cells_.front().Row(), cells_.back().Row(), firstColumn_, lastColumn_};
  if (!declaredRange_) return cells;
  // The declared range also takes in rows and columns that are formatted but empty.
  return CellRange{std::min(cells.firstRow, declaredRange_->firstRow),
                   std::max(cells.lastRow, declaredRange_->lastRow),
                   std::min(cells.firstColumn, declaredRange_->firstColumn),
                   std::max(cells.lastColumn, declaredRange_->lastColumn)};
}

void Cells::SetUsedRange(const CellRange& range) {
  declaredRange_ = range.IsValid() ? std::optional(range) : std::nullopt;
}

}  // namespace host
