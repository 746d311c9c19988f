#include "filter/reader/cell_format_reader.h"

#include <unordered_set>

#include "filter/core/biff12/border.h"
#include "filter/core/biff12/fill.h"
#include "filter/core/biff12/font.h"
#include "filter/core/biff12/format_layout.h"
#include "filter/core/biff12/record_handler_map.h"
#include "filter/core/builtin_styles.h"
#include "filter/core/import_context.h"
#include "filter/core/imported_styles.h"
#include "platform/text.h"
#include "sdk/number_formats.h"
#include "sdk/results.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

bool IsNormal(const CellStyle& style) {
  return style.builtIn && style.builtIn->id == BuiltInStyle::kNormal;
}

/// Gives built-in styles their categories, and their names in the host's language where the file
/// has none. A file from another language may hold a custom style of such a name; it is listed with
/// the built-in ones, but stays the user's own.
class StyleNamer {
 public:
  void Note(const CellStyle& style) {
    hasNormal_ |= IsNormal(style);
    // Only the name of a built-in style can keep one from taking its name; a part may hold
    // hundreds of thousands of others.
    if (!style.builtIn && builtins_.GetBuiltinStyleIdByName(style.name)) {
      upperCustomNames_.insert(ToUpper(style.name));
    }
  }

  void Name(CellStyle& style) const {
    if (style.builtIn) {
      NameBuiltIn(style);
    } else if (const auto id = builtins_.GetBuiltinStyleIdByName(style.name)) {
      style.category = builtins_.GetBuiltinStyleCategory(*id);
      // No book is without that one.
      if (*id == BuiltInStyle::kNormal && !hasNormal_) style.builtIn = BuiltInStyle{};
    }
    style.userDefined = !style.builtIn;
  }

 private:
  void NameBuiltIn(CellStyle& style) const {
    auto name = builtins_.GetBuiltinStyleName(style.builtIn->id);
    if (style.name.empty() && name && !upperCustomNames_.contains(ToUpper(*name))) {
      style.name = std::move(*name);
    }
    style.category = builtins_.GetBuiltinStyleCategory(style.builtIn->id);
  }

  BuiltinCellStyles builtins_;
  bool hasNormal_ = false;
  std::unordered_set<WStr> upperCustomNames_;
};

}  // namespace

KCellFormatReader::KCellFormatReader(KXlsbImportContext& context)
    : context_(context), imported_(context.Styles()), host_(context.Book().Get<IStyles>()) {}

bool KCellFormatReader::Offer(const KXlsbRecordReader& records) {
  using Self = KCellFormatReader;
  static constexpr auto kHandlers = MakeHandlerMap<Self>({
      {BrtFmt, &Self::OnBrtFmt},
      {BrtFont, &Self::OnBrtFont},
      {BrtFill, &Self::OnBrtFill},
      {BrtBorder, &Self::OnBrtBorder},
      {BrtBeginCellStyleXFs, &Self::OnBrtBeginCellStyleXFs},
      {BrtEndCellStyleXFs, &Self::OnEndOfXfs},
      {BrtBeginCellXFs, &Self::OnBrtBeginCellXFs},
      {BrtEndCellXFs, &Self::OnEndOfXfs},
      {BrtXF, &Self::OnBrtXF},
      {BrtBeginStyles, &Self::OnBrtBeginStyles},
      {BrtEndStyles, &Self::OnBrtEndStyles},
      {BrtStyle, &Self::OnBrtStyle},
      {BrtUid, &Self::OnBrtUid},
  });
  // Other lists of the part name their own styles' ids.
  if (records.Type() == BrtUid && !inStyles_) return false;
  return kHandlers.Dispatch(*this, records);
}

void KCellFormatReader::OnBrtFmt(FieldCursor fields) {
  const u16 id = fields.U16();
  WStr text = fields.ReadXLWideString();
  if (text.empty()) return;
  if (text.size() > kLongestNumberFormat) Throw(kLimitExceeded);
  // The user's own formats stay on offer; a locale's text for a built-in one matters only in use.
  if (id >= kBuiltinNumberFormatCount) {
    host_.AddNumberFormat(text, id);
  } else {
    host_.SetBuiltInNumberFormat(id, text);
  }
  imported_.SetNumberFormat(id, std::move(text));
}

void KCellFormatReader::OnBrtFont(FieldCursor fields) {
  const XlsbFont font = DecodeBrtFont(fields);
  const bool first = !imported_.Font(0);
  if (first) host_.SetDefaultFont(font);
  // Other parts, such as the runs of comments, name fonts by their place in the file's list.
  imported_.AddFont(first ? host_.AddFont(font) : host_.AddFontCopy(font));
}

void KCellFormatReader::OnBrtFill(FieldCursor fields) { fills_.push_back(DecodeBrtFill(fields)); }

void KCellFormatReader::OnBrtBorder(FieldCursor fields) { borders_.Add(fields.Rest()); }

void KCellFormatReader::OnBrtXF(FieldCursor fields) {
  if (xfList_ == XfList::None) return;
  auto& list = xfList_ == XfList::Cells ? cellXfs_ : styleXfs_;
  list.push_back({
      .parent = fields.U16(),
      .numberFormat = fields.U16(),
      .font = fields.U16(),
      .fill = fields.U16(),
      .border = fields.U16(),
      .rotation = fields.U8(),
      .indent = fields.U8(),
      .flags = fields.U16(),
      .attributeGroups = fields.U8(),
      .unusedByte = fields.U8(),
  });
}

void KCellFormatReader::OnBrtStyle(FieldCursor fields) {
  // What cannot be read fails the part here, as the rest of its records do.
  ReadStyle(fields, std::nullopt);
  if (styleId_) styleIds_.emplace(styles_.Size(), *std::exchange(styleId_, std::nullopt));
  styles_.Add(fields.Rest());
}

KCellFormatReader::StyleRecord KCellFormatReader::ReadStyle(FieldCursor fields,
                                                            std::optional<GUID> styleId) const {
  const u32 xf = fields.U32();
  const u16 flags = fields.U16();
  const u8 id = fields.U8();
  const u8 level = fields.U8();
  CellStyle style;
  style.name = fields.ReadWholeXLWideString();
  style.hidden = style_layout::kHidden.In(flags);
  style.customized = style_layout::kCustomized.In(flags);
  style.flagsAsRead = flags;
  style.id = styleId;
  const bool outline = style_layout::kBuiltIn.In(flags) && style_layout::IsOutlineStyle(id);
  if (style_layout::kBuiltIn.In(flags)) style.builtIn = BuiltInStyle{id, outline ? level : u8{0}};
  if (!outline) style.levelByteAsRead = level;
  return {xf, std::move(style)};
}

void KCellFormatReader::Finish() {
  host_.SetListedFills(fills_);
  BuildCellStyles();
  ConvertCellXfs();
}

XlsbCellFormat KCellFormatReader::ConvertXf(const XfRecord& xf, XfList list) const {
  using namespace xf_layout;
  XlsbCellFormat format;
  // A fill or border that the part does not have is not applied: saved as applied, it would come
  // back as one that the part has.
  const bool hasFill = xf.fill < fills_.size();
  const bool hasBorders = xf.border < borders_.Size();
  for (const auto& group : kAttributeGroups) {
    const bool applies = group.flag.In(xf.attributeGroups) == (list == XfList::Cells);
    const bool missing = (!hasFill && group.attributes.Has(FormatAttribute::Fill)) ||
                         (!hasBorders && group.attributes.Has(FormatAttribute::LeftBorder));
    if (applies && !missing) format.mask.Add(group.attributes);
  }
  const WStrView numberFormat = imported_.GetNumberFormatText(xf.numberFormat);
  if (!numberFormat.empty()) format.numberFormat = numberFormat;
  format.builtInNumberFormat =
      xf.numberFormat < kBuiltinNumberFormatCount && host_.IsOwnNumberFormat(format.numberFormat);
  format.font = host_.Font(imported_.Font(xf.font).value_or(0));
  if (hasFill) format.fill = fills_[xf.fill];
  if (hasBorders) format.borders = DecodeBrtBorder(FieldCursor(borders_[xf.border]));
  format.alignment = {
      .horizontal = kHorizontalAlignment.In<HorizontalAlignment>(xf.flags),
      .vertical = EnumeratorUpTo(VerticalAlignment::Distributed, kVerticalAlignment.In(xf.flags)),
      .wrap = kWrap.In(xf.flags),
      .shrinkToFit = kShrinkToFit.In(xf.flags),
      .indent = xf.indent,
      .justifyLastLine = kJustifyLastLine.In(xf.flags),
      .readingOrder = EnumeratorUpTo(ReadingOrder::RightToLeft, kReadingOrder.In(xf.flags)),
      .rotation = xf.rotation,
  };
  format.locked = kLocked.In(xf.flags);
  format.hidden = kHidden.In(xf.flags);
  format.pivotButton = kPivotButton.In(xf.flags);
  format.quotePrefix = kQuotePrefix.In(xf.flags);
  format.flagsAsRead =
      kFlagsWord.With(xf.flags) | kGroupsWord.With(xf.attributeGroups | xf.unusedByte << 8);
  return format;
}

void KCellFormatReader::BuildCellStyles() {
  const auto styleAt = [&](size_t place) {
    const auto id = styleIds_.find(place);
    return ReadStyle(FieldCursor(styles_[place]),
                     id != styleIds_.end() ? std::optional(id->second) : std::nullopt);
  };
  StyleNamer namer;
  for (size_t place = 0; place < styles_.Size(); ++place) {
    const auto record = styleAt(place);
    if (record.xf < styleXfs_.size()) namer.Note(record.style);
  }
  std::vector<StyleId> order;
  stylesByXf_.assign(styleXfs_.size(), kNoStyle);
  for (size_t place = 0; place < styles_.Size(); ++place) {
    context_.ThrowIfCancelled();
    auto [xfIndex, style] = styleAt(place);
    if (xfIndex >= styleXfs_.size()) continue;
    // Styles that name one XF share its format, which the book keeps once: a list of the formats
    // made would take some 40 bytes for each XF, which a part may give each style of its own.
    XfRecord xf = styleXfs_[xfIndex];
    // Normal's font is taken for granted.
    if (IsNormal(style)) xf.font = 0;
    style.format = ConvertXf(xf, XfList::Styles);
    namer.Name(style);
    const StyleId id = host_.AddStyle(style);
    stylesByXf_[xfIndex] = id;
    order.push_back(id);
    if (IsNormal(style)) normalXf_ = xfIndex;
  }
  host_.SetStyleOrder(std::move(order));
  styles_.Clear();
  styleIds_ = {};
}

std::optional<StyleId> KCellFormatReader::ParentOf(const XfRecord& xf) const {
  const u32 parent = xf.parent == xf_layout::kNoParent ? normalXf_ : xf.parent;
  const StyleId style = parent < stylesByXf_.size() ? stylesByXf_[parent] : kNoStyle;
  return style != kNoStyle ? std::optional(style) : std::nullopt;
}

void KCellFormatReader::ConvertCellXfs() {
  for (const auto& xf : cellXfs_) {
    context_.ThrowIfCancelled();
    const StyledFormat format{ConvertXf(xf, XfList::Cells), ParentOf(xf)};
    if (&xf == &cellXfs_.front()) host_.SetDefaultCellFormat(format);
    imported_.AddCellXf({
        .format = host_.AddCellFormat(format),
        .font = imported_.Font(xf.font),
        .quotePrefix = xf_layout::kQuotePrefix.In(xf.flags),
    });
  }
}

}  // namespace xlsb
