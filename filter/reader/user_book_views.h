#pragma once

#include <map>

#include "sdk/custom_book_views.h"

class IBook;

namespace xlsb {

class KXlsbRecordReader;

struct XlsbUserBookView {
  CustomBookView view;
  u32 activeTabId = 0;
};

/// The custom views of the workbook part. They are kept until the sheets, which hold their own
/// share of each view, have been read.
class KUserBookViews {
 public:
  /// Takes the current BrtUserBookView. One whose GUID is null or taken shows that the list cannot
  /// be trusted: every view is dropped, along with those that follow it directly.
  void ReadView(KXlsbRecordReader& records);

  bool HasUserBookView(const GUID& guid) const { return indexByGuid_.contains(guid); }

  /// False for an unknown view.
  bool UserViewIncludesPrintSettings(const GUID& guid) const;
  bool UserViewIncludesFilterSettings(const GUID& guid) const;

  void HandOver(IBook& book) const;

 private:
  const CustomBookView* Find(const GUID& guid) const;

  std::vector<XlsbUserBookView> views_;
  std::map<GUID, size_t> indexByGuid_;
};

}  // namespace xlsb
