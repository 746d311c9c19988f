/*
 * Holds the state a book gathers while it is read, changed and saved, and from it decides whether
 * a save may begin.
 */
#pragma once

#include <set>

#include "sdk/book_status.h"

namespace host {

class BookStatus final : public IBookStatus {
 public:
  bool Has(BookFlag flag) const override { return flags_.contains(flag); }
  void Raise(BookFlag flag) override { flags_.insert(flag); }

  BookFormat Format() const override { return format_; }
  void SetFormat(BookFormat format) override { format_ = format; }

  void AddUnknownFunction(WStrView name) override { unknownFunctions_.emplace_back(name); }
  const std::vector<WStr>& UnknownFunctions() const { return unknownFunctions_; }

  void BeginBatch() override { ++openBatches_; }
  void EndBatch() noexcept override { --openBatches_; }

  // Only the address is kept, and nothing here removes it, so one abandoned sheet bars each later
  // BeginSave.
  void AbandonSheet(const ISheet& sheet) override { abandonedSheets_.insert(&sheet); }

  void BeginSave() override;
  void EndSave() noexcept override { saving_ = false; }

 private:
  std::set<BookFlag> flags_;
  BookFormat format_ = BookFormat::Workbook;
  std::vector<WStr> unknownFunctions_;
  std::set<const ISheet*> abandonedSheets_;
  // A count, so batches may nest: two begun and one ended still leave saving barred.
  u32 openBatches_ = 0;
  bool saving_ = false;
};

}  // namespace host
