/*
 * Repairs a name instead of refusing it: a forbidden character anywhere, or an apostrophe at
 * either end, becomes an underscore, so the length stays and 'a/b' with its apostrophes becomes
 * _a_b_.
 */
#include "host/workbook/sheet_names.h"

#include <algorithm>

namespace host {
namespace {

constexpr WStrView kForbidden = u":\\/?*[]";
constexpr char16_t kReplacement = u'_';

// Formulas put a sheet's name between apostrophes.
constexpr char16_t kQuote = u'\'';

}  // namespace

WStr ValidateSheetName(WStrView name) {
  WStr repaired(name);
  std::ranges::replace_if(
      repaired, [](char16_t unit) { return kForbidden.find(unit) != WStrView::npos; },
      kReplacement);
  if (repaired.starts_with(kQuote)) repaired.front() = kReplacement;
  if (repaired.ends_with(kQuote)) repaired.back() = kReplacement;
  return repaired;
}

}  // namespace host
