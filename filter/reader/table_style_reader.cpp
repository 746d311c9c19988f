/*
 * Collects table, pivot, slicer and timeline styles from the records offered to it. Table and
 * slicer styles share one pending style and one finishing step, which skips a style that the host
 * already has. Timeline styles gather in a list of their own that is handed over whole. Default
 * names are kept from the start of each block and looked up at its end, when the styles of the
 * block are in the host.
 */
#include "filter/reader/table_style_reader.h"

#include <utility>

#include "filter/core/biff12/format_layout.h"
#include "filter/core/biff12/future_records.h"
#include "filter/core/biff12/record_handler_map.h"
#include "filter/core/import_context.h"
#include "filter/core/imported_styles.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

/// Whether the host's style has every format that the file's defines.
bool IsSameTableStyle(const TableStyle& existing, const TableStyle& read) {
  // One-sided: the host's style may have more elements, and stripe sizes are not compared. A style
  // without elements never counts as the same, since there is nothing to compare.
  return !read.elements.empty() && std::ranges::all_of(read.elements, [&](const auto& element) {
    const auto found = existing.elements.find(element.first);
    // An element without a format, such as one that only sets a stripe size, does not stop the
    // match.
    return !element.second.format ||
           (found != existing.elements.end() && found->second.format == element.second.format);
  });
}

}  // namespace

KTableStyleReader::KTableStyleReader(KXlsbImportContext& context)
    : imported_(context.Styles()), host_(context.Book().Get<ITableStyles>()) {}

bool KTableStyleReader::Offer(const KXlsbRecordReader& records) {
  using Self = KTableStyleReader;
  static constexpr auto kHandlers = MakeHandlerMap<Self>({
      {BrtBeginTableStyles, &Self::OnBrtBeginTableStyles},
      {BrtBeginTableStyle, &Self::OnBrtBeginTableStyle},
      {BrtTableStyleElement, &Self::OnBrtTableStyleElement},
      {BrtEndTableStyle, &Self::FinishTableStyle},
      {BrtEndTableStyles, &Self::OnBrtEndTableStyles},
      {BrtBeginSlicerStyles, &Self::OnBrtBeginSlicerStyles},
      {BrtBeginSlicerStyle, &Self::OnBrtBeginSlicerStyle},
      {BrtSlicerStyleElement, &Self::OnBrtSlicerStyleElement},
      {BrtEndSlicerStyle, &Self::FinishTableStyle},
      {BrtEndSlicerStyles, &Self::OnBrtEndSlicerStyles},
      {BrtBeginTimelineStyles, &Self::OnBrtBeginTimelineStyles},
      {BrtBeginTimelineStyle, &Self::OnBrtBeginTimelineStyle},
      {BrtTimelineStyleElement, &Self::OnBrtTimelineStyleElement},
      {BrtEndTimelineStyle, &Self::OnBrtEndTimelineStyle},
      {BrtEndTimelineStyles, &Self::OnBrtEndTimelineStyles},
      {BrtUid, &Self::OnBrtUid},
  });
  // True tells the caller that the record is dealt with.
  return kHandlers.Dispatch(*this, records);
}

void KTableStyleReader::OnBrtBeginTableStyles(FieldCursor fields) {
  fields.Skip(sizeof(u32));  // The count of styles.
  defaultTableStyle_ = fields.ReadXLWideString();
  defaultPivotStyle_ = fields.ReadXLWideString();
}

void KTableStyleReader::OnBrtBeginTableStyle(FieldCursor fields) {
  const u16 flags = fields.U16();
  fields.Skip(sizeof(u32));  // The count of elements.
  style_ = {};
  style_.name = fields.ReadXLWideString();
  style_.forTables = table_style_layout::kForTables.In(flags);
  style_.forPivotTables = table_style_layout::kForPivotTables.In(flags);
  style_.flagsAsRead = flags;
  // Taken out, so that a later style without an id does not get this one.
  style_.id = std::exchange(styleId_, std::nullopt);
}

void KTableStyleReader::OnBrtTableStyleElement(FieldCursor fields) {
  const TableElementType type{fields.U32()};
  const u32 stripeSize = fields.U32();
  const Dxf* format = imported_.FindDxf(fields.U32());
  // A record that ends early is dropped whole. An index without a format still adds the element,
  // for its stripe size.
  if (!fields.Overran()) AddElement(type, format, stripeSize);
}

void KTableStyleReader::OnBrtEndTableStyles(FieldCursor) {
  // Changes only the two defaults of this block. The host's other defaults, such as the slicer's,
  // go back as they came.
  auto defaults = host_.Defaults();
  defaults.table = host_.Find(defaultTableStyle_);
  defaults.pivotTable = host_.Find(defaultPivotStyle_);
  host_.SetDefaults(defaults);
}

void KTableStyleReader::OnBrtBeginSlicerStyles(FieldCursor fields) {
  fields.Skip(frt_header::kBlankSize);
  defaultSlicerStyle_ = fields.ReadXLWideString();
}

void KTableStyleReader::OnBrtBeginSlicerStyle(FieldCursor fields) {
  fields.Skip(frt_header::kBlankSize);
  style_ = {};
  style_.name = fields.ReadXLWideString();
  // This record has no use flags that are read here, so all three uses are switched on.
  style_.forTables = style_.forPivotTables = style_.forSlicers = true;
}

void KTableStyleReader::OnBrtSlicerStyleElement(FieldCursor fields) {
  fields.Skip(frt_header::kBlankSize);
  const TableElementType type{fields.U32()};
  const Dxf* format = imported_.FindExtendedDxf(fields.U32());
  // Zero stands for no stripe size, so one that the element already has is kept.
  if (!fields.Overran()) AddElement(type, format, 0);
}

void KTableStyleReader::OnBrtEndSlicerStyles(FieldCursor) {
  auto defaults = host_.Defaults();
  defaults.slicer = host_.Find(defaultSlicerStyle_);
  host_.SetDefaults(defaults);
  host_.SetSlicerStylesListed(true);
}

void KTableStyleReader::OnBrtBeginTimelineStyles(FieldCursor fields) {
  fields.Skip(frt_header::kBlankSize);
  // Opens the list. Without it, the timeline styles that end later are dropped.
  timelines_ = TimelineStyles{.defaultStyle = fields.ReadXLWideString()};
}

void KTableStyleReader::OnBrtBeginTimelineStyle(FieldCursor fields) {
  fields.Skip(frt_header::kBlankSize);
  timeline_ = TimelineStyle{.name = fields.ReadXLWideString()};
}

void KTableStyleReader::OnBrtTimelineStyleElement(FieldCursor fields) {
  fields.Skip(frt_header::kBlankSize);
  const u32 type = fields.U32();
  const Dxf* format = imported_.FindExtendedDxf(fields.U32());
  // Elements count only between the begin and end records of a timeline style. Their type is kept
  // as a plain number, with no upper limit as for the other styles.
  if (!timeline_ || fields.Overran()) return;
  timeline_->elements.push_back({type, format ? std::optional(*format) : std::nullopt});
}

void KTableStyleReader::OnBrtEndTimelineStyle(FieldCursor) {
  // A style without a name, or outside the block, is dropped. It is reset below in either case.
  if (timelines_ && timeline_ && !timeline_->name.empty()) {
    timelines_->styles.push_back(std::move(*timeline_));
  }
  timeline_.reset();
}

void KTableStyleReader::OnBrtEndTimelineStyles(FieldCursor) {
  host_.SetTimelines(std::exchange(timelines_, std::nullopt));
}

// Ignores types beyond the last known one. Records for the same type add up: one with a format and
// a later one with stripe size 2 give an element with both.
void KTableStyleReader::AddElement(TableElementType type, const Dxf* format, u32 stripeSize) {
  if (type > TableElementType::Last) return;
  auto& element = style_.elements[type];
  if (format) element.format = *format;
  if (stripeSize != 0) element.stripeSize = stripeSize;
}

// Ends table and slicer styles alike. The pending style is emptied first, so a nameless one leaves
// nothing behind.
void KTableStyleReader::FinishTableStyle(FieldCursor) {
  TableStyle style = std::exchange(style_, {});
  if (style.name.empty()) return;
  const auto* existing = host_.Style(host_.Find(style.name));
  // A slicer style is also listed with the table styles, where it has its id.
  if (existing && !style.id) style.id = existing->id;
  // Skipped when the host's style of that name already has every format read. A single format that
  // differs sends the whole style to the host.
  if (!existing || !IsSameTableStyle(*existing, style)) host_.Add(style);
}

}  // namespace xlsb
