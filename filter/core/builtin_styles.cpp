/*
 * Translates between the ids, names and categories of built-in cell styles. The constructor takes
 * each name of a fixed table in the host's language and fills two maps, one from id to name and
 * one from upper-case name to id. Both name lookups then use only these maps, so a later change of
 * language does not reach them. Categories do not depend on language and come straight from the
 * table.
 */
#include "filter/core/builtin_styles.h"

#include <algorithm>

#include "platform/text.h"
#include "sdk/settings.h"

namespace xlsb {
namespace {

using enum StyleCategory;

// The views point at string literals, so they stay valid for the whole run.
struct Entry {
  u8 id;
  std::string_view source;
  std::string_view translationKey;
  StyleCategory category;
};

// Ids must ascend, since the constructor lets the first entry of a name win. Gaps such as 1, 2 and
// 12 to 14 have no name here and fall into the Custom category. From 29 on, each accent takes four
// ids, the plain style and then its 20, 40 and 60 percent tints: Accent3 starts at 29 + 2 * 4 =
// 37.
constexpr Entry kEntries[] = {
    {0, "Normal", "STR_STYLE_Normal", GoodBadAndNeutral},
    {3, "Comma", "STR_STYLE_COMMA", NumberFormat},
    {4, "Currency", "STR_STYLE_CURRENCY", NumberFormat},
    {5, "Percent", "STR_STYLE_PERCENT", NumberFormat},
    {6, "Comma [0]", "STR_STYLE_COMMA0", NumberFormat},
    {7, "Currency [0]", "STR_STYLE_CURRENCY0", NumberFormat},
    {8, "Hyperlink", "STR_STYLE_HYPERLINK", DataAndModel},
    {9, "Followed Hyperlink", "STR_STYLE_FOLLOWED_HYPERLINK", DataAndModel},
    {10, "Note", "STR_STYLE_NOTE", DataAndModel},
    {11, "Warning Text", "STR_STYLE_WARNING_TEXT", DataAndModel},
    {15, "Title", "STR_STYLE_TITLE", TitlesAndHeadings},
    {16, "Heading 1", "STR_STYLE_HEADING_1", TitlesAndHeadings},
    {17, "Heading 2", "STR_STYLE_HEADING_2", TitlesAndHeadings},
    {18, "Heading 3", "STR_STYLE_HEADING_3", TitlesAndHeadings},
    {19, "Heading 4", "STR_STYLE_HEADING_4", TitlesAndHeadings},
    {20, "Input", "STR_STYLE_INPUT", DataAndModel},
    {21, "Output", "STR_STYLE_OUTPUT", DataAndModel},
    {22, "Calculation", "STR_STYLE_CALCULATION", DataAndModel},
    {23, "Check Cell", "STR_STYLE_CHECK_CELL", DataAndModel},
    {24, "Linked Cell", "STR_STYLE_LINKED_CELL", DataAndModel},
    {25, "Total", "STR_STYLE_TOTAL", TitlesAndHeadings},
    {26, "Good", "STR_STYLE_GOOD", GoodBadAndNeutral},
    {27, "Bad", "STR_STYLE_BAD", GoodBadAndNeutral},
    {28, "Neutral", "STR_STYLE_NEUTRAL", GoodBadAndNeutral},
    {29, "Accent1", "STR_STYLE_ACCENT1", Themed},
    {30, "20% - Accent1", "STR_STYLE_20P_ACCENT_1", Themed},
    {31, "40% - Accent1", "STR_STYLE_40P_ACCENT_1", Themed},
    {32, "60% - Accent1", "STR_STYLE_60P_ACCENT_1", Themed},
    {33, "Accent2", "STR_STYLE_ACCENT2", Themed},
    {34, "20% - Accent2", "STR_STYLE_20P_ACCENT_2", Themed},
    {35, "40% - Accent2", "STR_STYLE_40P_ACCENT_2", Themed},
    {36, "60% - Accent2", "STR_STYLE_60P_ACCENT_2", Themed},
    {37, "Accent3", "STR_STYLE_ACCENT3", Themed},
    {38, "20% - Accent3", "STR_STYLE_20P_ACCENT_3", Themed},
    {39, "40% - Accent3", "STR_STYLE_40P_ACCENT_3", Themed},
    {40, "60% - Accent3", "STR_STYLE_60P_ACCENT_3", Themed},
    {41, "Accent4", "STR_STYLE_ACCENT4", Themed},
    {42, "20% - Accent4", "STR_STYLE_20P_ACCENT_4", Themed},
    {43, "40% - Accent4", "STR_STYLE_40P_ACCENT_4", Themed},
    {44, "60% - Accent4", "STR_STYLE_60P_ACCENT_4", Themed},
    {45, "Accent5", "STR_STYLE_ACCENT5", Themed},
    {46, "20% - Accent5", "STR_STYLE_20P_ACCENT_5", Themed},
    {47, "40% - Accent5", "STR_STYLE_40P_ACCENT_5", Themed},
    {48, "60% - Accent5", "STR_STYLE_60P_ACCENT_5", Themed},
    {49, "Accent6", "STR_STYLE_ACCENT6", Themed},
    {50, "20% - Accent6", "STR_STYLE_20P_ACCENT_6", Themed},
    {51, "40% - Accent6", "STR_STYLE_40P_ACCENT_6", Themed},
    {52, "60% - Accent6", "STR_STYLE_60P_ACCENT_6", Themed},
    {53, "Explanatory Text", "STR_STYLE_EXPLANATORY_TEXT", DataAndModel},
};

}  // namespace

BuiltinCellStyles::BuiltinCellStyles() {
  for (const auto& entry : kEntries) {
    WStr name = drax::kCachedTr("yq_yq_styles", entry.source, entry.translationKey);
    // Without a translation the English name of the table is used, so that no style is left
    // nameless.
    if (name.empty()) name = FromUtf8(entry.source);
    // Has to come before the name is moved away below. When two styles are translated alike,
    // try_emplace keeps the earlier and lower id, while both ids still give that name.
    idsByUpperName_.try_emplace(ToUpper(name), entry.id);
    names_.emplace(entry.id, std::move(name));
  }
}

std::optional<WStr> BuiltinCellStyles::GetBuiltinStyleName(u8 id) const {
  const auto found = names_.find(id);
  return found != names_.end() ? std::optional(found->second) : std::nullopt;
}

std::optional<u8> BuiltinCellStyles::GetBuiltinStyleIdByName(WStrView name) const {
  // The same folding as in the constructor; were the two to differ, names would no longer be
  // found.
  const auto found = idsByUpperName_.find(ToUpper(name));
  return found != idsByUpperName_.end() ? std::optional(found->second) : std::nullopt;
}

StyleCategory BuiltinCellStyles::GetBuiltinStyleCategory(u8 id) {
  // A linear search is enough for so short a table, and needs no object with translated names.
  const auto* entry = std::ranges::find(kEntries, id, &Entry::id);
  return entry != std::end(kEntries) ? entry->category : Custom;
}

}  // namespace xlsb
