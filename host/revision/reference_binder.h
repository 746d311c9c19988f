#pragma once

#include <map>
#include <tuple>

#include "sdk/reference_binder.h"

class IBook;
class ISheet;

namespace host {

/// Other books get entries of their own, which no save turns into links.
class ReferenceBinder final : public IReferenceBinder {
 public:
  explicit ReferenceBinder(IBook& book) : book_(book) {}

  WStr SheetNameOf(u16 tabId) const override;
  void BindReference(RefToken& ref, const ReferenceNames& place) override;
  NameToken BindName(const ReferenceNames& scope, WStrView text) override;

  /// Lets a change's formula name the sheet with the tab id `tabId` by a name it had before.
  void NoteRename(u16 tabId, WStrView oldName);

 private:
  /// By its name, or by one that it had.
  ISheet* FindSheet(WStrView name) const;

  /// The number of a book that has just the sheets of `place`.
  i32 ExternalBookOf(const ReferenceNames& place);

  IBook& book_;
  std::map<std::tuple<WStr, WStr, WStr>, i32> externalBooks_;
  /// In upper case, as sheet names do not differ in case alone.
  std::map<WStr, u16> formerNames_;
};

}  // namespace host
