#include "filter/writer/style_tables.h"

#include <algorithm>

#include "filter/core/biff12/checked_u16.h"
#include "sdk/number_formats.h"
#include "sdk/styles.h"

namespace xlsb {
namespace {

constexpr u32 kFirstCustomNumFmtId = 176;

/// The currency and accounting formats, which a file spells out although they are built in.
constexpr u32 kLocaleDependentNumFmts[] = {5, 6, 7, 8, 23, 24, 25, 26, 41, 42, 43, 44};

/// What the built-in dates are in a locale that puts the year first.
constexpr std::pair<WStrView, u32> kYearFirstDates[] = {
    {uR"(yyyy\/m\/d)", 14},
    {uR"(yyyy\/m\/d h:mm)", 22},
    {uR"(m\/d\/yy)", 30},
};

bool IsLocaleDependent(u32 id) { return std::ranges::binary_search(kLocaleDependentNumFmts, id); }

}  // namespace

KStyleTables::KStyleTables(const IStyles& styles)
    : styles_(styles), nextCustomNumFmtId_(kFirstCustomNumFmtId) {
  InitBuiltInNumFmts();
  builtInNumFmtIds_ = numFmtIds_;
  BuildNumFmts();
}

void KStyleTables::InitBuiltInNumFmts() {
  for (u32 id = 0; id < kBuiltinNumberFormatCount; ++id)
    numFmtIds_.emplace(_XNFGetExcelStr(id), id);
  // A file from another locale spells these out in its own way.
  for (const u32 id : kLocaleDependentNumFmts) {
    const WStrView text = styles_.BuiltInNumberFormat(id);
    if (!text.empty()) numFmtIds_[WStr(text)] = id;
  }
  if (_XNFGetDateSeparatorSign() != 0) return;
  for (const auto& [text, id] : kYearFirstDates) numFmtIds_[WStr(text)] = id;
}

void KStyleTables::BuildNumFmts() {
  // A file's own formats keep their ids, which the records of pivot tables name them by alone.
  for (u32 i = 0; i < styles_.NumberFormatCount(); ++i) {
    const WStr& text = styles_.NumberFormat(i);
    const auto id = styles_.FileIdOfNumberFormat(text);
    if (id && *id >= kBuiltinNumberFormatCount && keptNumFmtIds_.insert(*id).second) {
      numFmtIds_[text] = *id;
    }
  }
  for (u32 i = 0; i < styles_.NumberFormatCount(); ++i) {
    const WStr& text = styles_.NumberFormat(i);
    // A user's format that has the text of a built-in one may show otherwise in Excel, whose
    // built-in texts are not all those that the format lists.
    const auto builtIn = FindNumFmtId(text);
    const bool general = builtIn == 0u;
    if (builtIn && !general && *builtIn < kBuiltinNumberFormatCount &&
        styles_.IsOwnNumberFormat(text)) {
      numFmtIds_[text] = NextCustomNumFmtId();
    }
    UseNumFmt(text);
  }
}

u32 KStyleTables::XfIndexForFormat(FormatId format) {
  const FormatId id = format == kNoFormat ? 0 : format;
  const auto [known, added] = prefixedXfs_.try_emplace(id);
  if (added) {
    known->second = styles_.CellFormat(id).format.quotePrefix
                        ? id
                        : styles_.CellFormatCount() + quotePrefixFormats_.Add(id);
  }
  return known->second;
}

u32 KStyleTables::FontIndex(const XlsbFont& font) {
  if (const auto id = styles_.FindFont(font)) return *id;
  return styles_.FontCount() + extraFonts_.Add(font);
}

std::optional<u32> KStyleTables::FindNumFmtId(WStrView text) const {
  const auto found = numFmtIds_.find(WStr(text));
  return found != numFmtIds_.end() ? std::optional(found->second) : std::nullopt;
}

u32 KStyleTables::UseNumFmt(WStrView text) {
  if (text.empty()) return 0;
  const u32 id = GetNumFmtId(text);
  if (id >= kBuiltinNumberFormatCount || IsLocaleDependent(id)) {
    numFmtIds_.emplace(text, id);
    definedNumFmts_.try_emplace(id, text);
  }
  return id;
}

u32 KStyleTables::UseNumFmt(const XlsbCellFormat& format) {
  const auto builtIn = format.builtInNumberFormat ? builtInNumFmtIds_.find(format.numberFormat)
                                                  : builtInNumFmtIds_.end();
  if (builtIn == builtInNumFmtIds_.end()) return UseNumFmt(format.numberFormat);
  const auto& [text, id] = *builtIn;
  if (IsLocaleDependent(id)) definedNumFmts_.try_emplace(id, text);
  return id;
}

u32 KStyleTables::GetNumFmtId(WStrView text) {
  if (const auto id = FindNumFmtId(text)) return *id;
  return NextCustomNumFmtId();
}

u32 KStyleTables::GetNumFmtId(WStrView text, u32 idAsRead) {
  if (const auto id = FindNumFmtId(text)) return *id;
  if (idAsRead < kBuiltinNumberFormatCount || IsNumFmtIdTaken(idAsRead)) return GetNumFmtId(text);
  keptNumFmtIds_.insert(idAsRead);
  numFmtIds_.emplace(text, idAsRead);
  return idAsRead;
}

/// Fresh ids are given out in order from kFirstCustomNumFmtId, skipping those that were kept.
bool KStyleTables::IsNumFmtIdTaken(u32 id) const {
  return keptNumFmtIds_.contains(id) || (id >= kFirstCustomNumFmtId && id < nextCustomNumFmtId_);
}

u32 KStyleTables::NextCustomNumFmtId() {
  while (keptNumFmtIds_.contains(nextCustomNumFmtId_)) ++nextCustomNumFmtId_;
  return CheckedU16(nextCustomNumFmtId_++);
}

}  // namespace xlsb
