#include "host/formula/a1_notation.h"
#include "platform/text.h"
#include "sdk/pivot_source.h"

namespace {

/// A range always has both its corners, which tells it from a name.
std::optional<CellRange> ParseRange(WStrView text) {
  if (text.find(u':') == WStrView::npos) return std::nullopt;
  const auto address = host::ParseAddress(text);
  return address ? std::optional(address->range) : std::nullopt;
}

WStr Unquoted(WStrView text) {
  if (text.size() < 2 || !text.starts_with(u'\'') || !text.ends_with(u'\'')) return WStr(text);
  return ReplaceAll(text.substr(1, text.size() - 2), u"''", u"'");
}

/// "Sheet", "folder\[book]Sheet" or "folder\book". The name of a sheet has no separator or bracket.
PivotSourceReference SplitPrefix(const WStr& prefix) {
  const size_t folderSize = prefix.find_last_of(u"\\/") + 1;
  const auto folder = prefix.substr(0, folderSize);
  const auto rest = prefix.substr(folderSize);
  const auto bookEnd = rest.rfind(u']');
  if (rest.starts_with(u'[') && bookEnd != WStr::npos) {
    return {.bookPath = folder + rest.substr(1, bookEnd - 1),
            .sheetName = rest.substr(bookEnd + 1)};
  }
  if (folder.empty()) return {.sheetName = prefix};
  return {.bookPath = prefix};
}

}  // namespace

PivotSourceReference SplitPivotSourceAddress(WStrView address) {
  // The mark that ends an error, such as #REF!, is no separator.
  const auto error = address.ends_with(u'!') ? address.rfind(u'#') : WStrView::npos;
  const auto separator = address.rfind(u'!', error);

  PivotSourceReference reference;
  if (separator != WStrView::npos) {
    reference = SplitPrefix(Unquoted(address.substr(0, separator)));
    address.remove_prefix(separator + 1);
  }
  reference.range = ParseRange(address);
  if (!reference.range) reference.name = address;
  return reference;
}
