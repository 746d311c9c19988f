/*
 * Numbers the formats of custom table, slicer and timeline styles, then writes the style lists
 * that refer to them by number. The constructor does the numbering: it appends each element's
 * format to one of the environment's two lists and keeps the index it gets back. The write methods
 * add no formats; they combine the kept indexes with the names, ids and flags of the host's
 * styles. The entries hold pointers into the host's tables, so those styles must stay in place
 * until the last write method has run.
 */
#include "filter/writer/table_style_writer.h"

#include "filter/core/biff12/flag_members.h"
#include "filter/core/biff12/format_layout.h"
#include "filter/core/biff12/future_records.h"
#include "filter/writer/dxf_list.h"
#include "filter/writer/writer_env.h"
#include "sdk/slicers.h"
#include "sdk/workbook.h"

namespace xlsb {

KTableStyleWriter::KTableStyleWriter(KXlsbWriterEnv& env, KXlsbRecordWriter& out)
    : host_(env.Book().Get<ITableStyles>()), out_(out) {
  // An id can have no style, hence the null test. Standard styles are left out of styles_, and so
  // out of the counts and lists made from it.
  for (TableStyleId id = 0; id < host_.Count(); ++id) {
    const auto* style = host_.Style(id);
    if (style && !style->standard) styles_.push_back(CollectTableStyleDxfs(env, *style));
  }
  holdsSlicers_ = !env.Book().Get<ISlicerCaches>().All().empty();
  if (const auto& timelines = host_.Timelines()) {
    for (const auto& style : timelines->styles) {
      TimelineStyleDxfs entry{&style, {}};
      for (const auto& element : style.elements) {
        // A timeline element without a format stays in the list with kNoDxf, whereas a table style
        // drops such an element.
        const u32 dxf = element.format
                            ? env.ExtendedDxfs().Append(DxfKind::TableStyleElement, *element.format)
                            : kNoDxf;
        entry.elements.emplace_back(element.type, dxf);
      }
      timelines_.push_back(std::move(entry));
    }
  }
}

KTableStyleWriter::TableStyleDxfs KTableStyleWriter::CollectTableStyleDxfs(
    KXlsbWriterEnv& env, const TableStyle& style) {
  // One style can have elements of both kinds, so they are split here: each kind is numbered in
  // its own format list and written in its own block.
  TableStyleDxfs entry{&style, {}, {}};
  // Excel numbers the formats from the last element to the first.
  for (auto next = style.elements.rbegin(); next != style.elements.rend(); ++next) {
    const auto& [type, element] = *next;
    if (!element.format) continue;
    // This relies on the enumeration placing the slicer types from FirstOfSlicer to its end.
    const bool ofSlicer = type >= TableElementType::FirstOfSlicer;
    auto& dxfs = ofSlicer ? env.ExtendedDxfs() : env.Dxfs();
    auto& elements = ofSlicer ? entry.slicerElements : entry.tableElements;
    const u32 dxf = dxfs.Append(DxfKind::TableStyleElement, *element.format);
    // Inserting at the front undoes the reversed walk. For elements A, B, C the formats are
    // appended as C, B, A, while the list still ends up as A, B, C.
    elements.insert(elements.begin(), {type, element.stripeSize, dxf});
  }
  return entry;
}

void KTableStyleWriter::WriteTableStyles() {
  // The default names are written even when the count of custom styles is 0, since a default can
  // be a standard style.
  out_.BeginRecord(BrtBeginTableStyles)
      .U32(styles_.size())
      .WriteXLNullableWideString(host_.NameOf(host_.Defaults().table))
      .WriteXLNullableWideString(host_.NameOf(host_.Defaults().pivotTable))
      .EndRecord();
  for (const auto& entry : styles_) WriteTableStyle(entry);
  out_.WriteEmptyRecord(BrtEndTableStyles);
}

void KTableStyleWriter::WriteTableStyle(const TableStyleDxfs& entry) {
  using namespace table_style_layout;
  // The readers that know the ids of table styles.
  constexpr u32 kWithIds = frt_product::kVersion.With(0x1101) | ac_version::kHasAlternative.Mask();
  // The id is a record of its own that precedes the style it belongs to.
  if (const auto& id = entry.style->id) {
    WriteAlternative(out_, kWithIds, [&] { out_.BeginRecord(BrtUid).Guid(*id).EndRecord(); });
  }
  out_.BeginRecord(BrtBeginTableStyle)
      .U16(KeepUnowned(
          entry.style->flagsAsRead, kOwned,
          kForPivotTables.If(entry.style->forPivotTables) | kForTables.If(entry.style->forTables)))
      // Excel counts the elements that the slicer styles list too.
      .U32(entry.tableElements.size() + entry.slicerElements.size())
      .WriteXLWideString(entry.style->name)
      .EndRecord();
  // Slicer elements are counted above but not written here: with three table and two slicer
  // elements the count is 5 and three records follow.
  for (const auto& element : entry.tableElements) {
    out_.BeginRecord(BrtTableStyleElement)
        .U32(element.type)
        .U32(element.stripeSize)
        .U32(element.dxf)
        .EndRecord();
  }
  out_.WriteEmptyRecord(BrtEndTableStyle);
}

void KTableStyleWriter::WriteSlicerStyles() {
  const bool customStyles = std::ranges::any_of(styles_, [](const TableStyleDxfs& entry) {
    return entry.style->forSlicers || !entry.slicerElements.empty();
  });
  // Any one of the three reasons is enough. A book with slicers but no custom style still gets the
  // block, with the default's name and an empty list.
  if (!host_.SlicerStylesListed() && !holdsSlicers_ && !customStyles) return;
  WriteFutureBlock(out_, frt_product::kExcel2010, [&] {
    out_.WriteEmptyRecord(BrtBeginStyleSheetExt14);
    out_.BeginRecord(BrtBeginSlicerStyles)
        .U32(frt_header::kBlank)
        .WriteXLWideString(host_.NameOf(host_.Defaults().slicer))
        .EndRecord();
    for (const auto& entry : styles_) {
      // A style marked for slicers is listed even without slicer elements; WriteSlicerStyle then
      // leaves out the element list.
      if (entry.style->forSlicers || !entry.slicerElements.empty()) WriteSlicerStyle(entry);
    }
    out_.WriteEmptyRecord(BrtEndSlicerStyles);
    out_.WriteEmptyRecord(BrtEndStyleSheetExt14);
  });
}

void KTableStyleWriter::WriteSlicerStyle(const TableStyleDxfs& entry) {
  out_.BeginRecord(BrtBeginSlicerStyle)
      .U32(frt_header::kBlank)
      .WriteXLNullableWideString(entry.style->name)
      .EndRecord();
  if (!entry.slicerElements.empty()) {
    out_.WriteEmptyRecord(BrtBeginSlicerStyleElements);
    for (const auto& element : entry.slicerElements) {
      out_.BeginRecord(BrtSlicerStyleElement)
          .U32(frt_header::kBlank)
          .U32(element.type)
          .U32(element.dxf)
          .EndRecord();
    }
    out_.WriteEmptyRecord(BrtEndSlicerStyleElements);
  }
  out_.WriteEmptyRecord(BrtEndSlicerStyle);
}

void KTableStyleWriter::WriteTimelineStyles() {
  const auto& timelines = host_.Timelines();
  // With timelines present but no styles among them, the block is still written, as it carries the
  // default style's name.
  if (!timelines) return;
  WriteFutureBlock(out_, frt_product::kExcel2013, [&] {
    out_.WriteEmptyRecord(BrtBeginTimelineStylesheetExt15);
    out_.BeginRecord(BrtBeginTimelineStyles)
        .U32(frt_header::kBlank)
        .WriteXLWideString(timelines->defaultStyle)
        .EndRecord();
    for (const auto& entry : timelines_) WriteTimelineStyle(entry);
    out_.WriteEmptyRecord(BrtEndTimelineStyles);
    out_.WriteEmptyRecord(BrtEndTimelineStylesheetExt15);
  });
}

void KTableStyleWriter::WriteTimelineStyle(const TimelineStyleDxfs& entry) {
  out_.BeginRecord(BrtBeginTimelineStyle)
      .U32(frt_header::kBlank)
      .WriteXLWideString(entry.style->name)
      .EndRecord();
  if (!entry.elements.empty()) {
    out_.WriteEmptyRecord(BrtBeginTimelineStyleElements);
    for (const auto& [type, dxf] : entry.elements) {
      out_.BeginRecord(BrtTimelineStyleElement)
          .U32(frt_header::kBlank)
          .U32(type)
          .U32(dxf)
          .EndRecord();
    }
    out_.WriteEmptyRecord(BrtEndTimelineStyleElements);
  }
  out_.WriteEmptyRecord(BrtEndTimelineStyle);
}

}  // namespace xlsb
