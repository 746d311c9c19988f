/*
 * Builds the A1-style range texts and the quoted book and sheet prefixes that together name a
 * pivot cache's source.
 */
#include "filter/pivot/source_address.h"

#include <algorithm>

#include "platform/text.h"

namespace xlsb {
namespace {

constexpr i32 kLetterCount = 26;

// Rows and columns count from 0. Letters are found last to first and inserted at start, behind any
// text already there: column 27 gives B, then 27 / 26 - 1 = 0 gives A, so "AB".
void AppendCellReference(WStr& text, CellAddress cell) {
  const auto start = text.size();
  for (i32 column = cell.column; column >= 0; column = column / kLetterCount - 1) {
    text.insert(start, 1, static_cast<char16_t>(u'A' + column % kLetterCount));
  }
  text += IntToText(cell.row + 1);
}

WStr PrefixOf(WStrView bookPath, WStrView sheetName) {
  if (bookPath.empty()) return WStr(sheetName);
  // Without a separator, npos + 1 wraps to 0, meaning no folder.
  const size_t folderSize = bookPath.find_last_of(u"\\/") + 1;
  const auto fileName = bookPath.substr(folderSize);
  // Without brackets, a book that has no folder would be taken for a sheet.
  if (sheetName.empty() && folderSize > 0 && !fileName.starts_with(u'[')) return WStr(bookPath);
  return WStr(bookPath.substr(0, folderSize)) + u'[' + WStr(fileName) + u']' + WStr(sheetName);
}

bool IsPlain(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
         c == u'_';
}

}  // namespace

WStr BuildCellRangeText(const CellRange& range) {
  WStr text;
  if (!range.IsValid()) return text;
  AppendCellReference(text, range.TopLeft());
  text += u':';
  AppendCellReference(text, range.BottomRight());
  return text;
}

WStr BuildCacheSourceAddress(WStrView bookPath, WStrView sheetName, WStrView target) {
  auto prefix = PrefixOf(bookPath, sheetName);
  if (prefix.empty()) return WStr(target);
  // Apostrophes inside are doubled before the outer ones are added: It's becomes 'It''s'!A1:B2.
  if (!std::ranges::all_of(prefix, IsPlain))
    prefix = u'\'' + ReplaceAll(prefix, u"'", u"''") + u'\'';
  return prefix + u'!' + WStr(target);
}

}  // namespace xlsb
