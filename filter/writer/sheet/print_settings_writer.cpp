#include "filter/writer/sheet/print_settings_writer.h"

#include "filter/core/biff12/page_setup_layout.h"
#include "filter/core/biff12/record_writer.h"
#include "filter/writer/sheet/header_footer_writer.h"

namespace xlsb {
namespace {

void WritePrintOptions(KXlsbRecordWriter& out, const PrintOptions& options, u32 furtherFlags = 0) {
  out.BeginRecord(BrtPrintOptions)
      .U16(EncodeFlags(options, print_options::kFlags) | furtherFlags)
      .EndRecord();
}

void WriteMargins(KXlsbRecordWriter& out, const PageMargins& margins) {
  out.BeginRecord(BrtMargins);
  for (const auto margin : kMarginFields) out.F64(margins.*margin);
  out.EndRecord();
}

void WritePageSetup(KXlsbRecordWriter& out, const PageSetupBlock& page) {
  using namespace page_setup;
  const auto flags =
      EncodeFlags(page, kFlags) | kPrintComments.If(page.comments != PrintedComments::None) |
      kUseFirstPageNumber.If(page.firstPageNumber.has_value()) |
      kCommentsAtEnd.If(page.comments == PrintedComments::AtEnd) | kErrors.With(page.errors);
  out.BeginRecord(BrtPageSetup)
      .U32(page.paperSize <= kLastPaperSize ? page.paperSize : kPaperA4)
      .U32(page.scale)
      .U32(page.horizontalResolution)
      .U32(page.verticalResolution)
      .U32(page.copies)
      .I32(page.firstPageNumber.value_or(1))
      .U32(page.pagesWide)
      .U32(page.pagesHigh)
      .U16(flags)
      .WriteXLNullableWideString({})  // no printer settings
      .EndRecord();
}

void WriteCustomViewPageSetup(KXlsbRecordWriter& out, PageSetupBlock page) {
  constexpr u32 kLowResolution = 200;
  constexpr u32 kRaisedResolution = 300;
  if (page.paperSize == kPaperA4 && page.verticalResolution == kLowResolution) {
    page.verticalResolution = kRaisedResolution;
  }
  WritePageSetup(out, page);
}

void WriteHeaderFooter(KXlsbRecordWriter& out, const HeadersAndFooters& texts) {
  out.BeginRecord(BrtBeginHeaderFooter).U16(EncodeFlags(texts, header_footer::kFlags));
  for (const auto pages : header_footer::kPages) {
    const auto& [header, footer] = texts.*pages;
    out.WriteXLNullableWideString(BuildHeaderFooterTextStrippingDefaultFont(header))
        .WriteXLNullableWideString(BuildHeaderFooterText(footer));
  }
  out.EndRecord();
  out.WriteEmptyRecord(BrtEndHeaderFooter);
}

void WriteBreakList(KXlsbRecordWriter& out, RecordType begin, RecordType end,
                    std::span<const PageBreak> breaks, i32 lastOfGrid) {
  constexpr bool kManual = true;
  constexpr bool kOfPivotTable = false;
  if (breaks.empty()) return;
  out.BeginRecord(begin).U32(breaks.size()).U32(breaks.size()).EndRecord();
  for (const auto& [position, first, last] : breaks) {
    out.BeginRecord(BrtBrk)
        .U32(position + 1)
        .U32(first)
        .U32(std::min(last, lastOfGrid))
        .U32(kManual)
        .U32(kOfPivotTable)
        .EndRecord();
  }
  out.WriteEmptyRecord(end);
}

void WriteBreaks(KXlsbRecordWriter& out, const PrintSettings& settings) {
  WriteBreakList(out, BrtBeginRwBrk, BrtEndRwBrk, settings.rowBreaks, kLastColumn);
  WriteBreakList(out, BrtBeginColBrk, BrtEndColBrk, settings.columnBreaks, kLastRow);
}

}  // namespace

void WriteSheetPrintSettings(KXlsbRecordWriter& out, const PrintSettings& settings) {
  WritePrintOptions(out, settings.options, print_options::kGridlinesSet.Mask());
  WriteMargins(out, settings.margins);
  if (settings.page) WritePageSetup(out, *settings.page);
  if (settings.texts != HeadersAndFooters{}) WriteHeaderFooter(out, settings.texts);
  WriteBreaks(out, settings);
}

void WriteCustomViewPrintSettings(KXlsbRecordWriter& out, const PrintSettings& settings) {
  WriteBreaks(out, settings);
  WriteMargins(out, settings.margins);
  WritePrintOptions(out, settings.options);
  if (settings.page) WriteCustomViewPageSetup(out, *settings.page);
  WriteHeaderFooter(out, settings.texts);
}

}  // namespace xlsb
