/*
 * Turns the print settings of a sheet or of a custom view into BIFF12 records on the given record
 * writer. The two entry points share the same helpers but differ in the order of the records and
 * in which ones may be left out. Flag words merge the model's bits with the word that the file
 * gave, so that bits the model does not hold are carried along. Page setup also stores any printer
 * settings as a part, which its record names by relationship id.
 */
#include "filter/writer/sheet/print_settings_writer.h"

#include <algorithm>

#include "filter/core/biff12/flag_members.h"
#include "filter/core/biff12/page_setup_layout.h"
#include "filter/core/biff12/record_writer.h"
#include "filter/vml/header_footer_text.h"
#include "filter/writer/sheet/header_footer_writer.h"
#include "sdk/package_parts.h"

namespace xlsb {
namespace {

void WritePrintOptions(KXlsbRecordWriter& out, const PrintOptions& options, u32 furtherFlags = 0) {
  using namespace print_options;
  const auto flags =
      KeepUnowned(options.flagsAsRead, MaskOf(kFlags), EncodeFlags(options, kFlags) | furtherFlags);
  out.BeginRecord(BrtPrintOptions).U16(flags).EndRecord();
}

void WriteMargins(KXlsbRecordWriter& out, const PageMargins& margins) {
  out.BeginRecord(BrtMargins);
  for (const auto margin : kMarginFields) out.F64(margins.*margin);
  out.EndRecord();
}

/// The relationship id of the part that holds the printer's own settings; without them, none or
/// the empty id that the file gave.
std::optional<WStr> WritePrinterSettings(WorksheetPart& part, const PageSetupBlock& page) {
  // An empty string and nullopt are different results here: the first is written as an id of no
  // characters, the second as no id. No part is added in either case.
  if (page.printerSettings.empty()) {
    return page.emptyPrinterSettingsIdAsRead ? std::optional(WStr()) : std::nullopt;
  }
  auto& settings = part.AddPrinterSettingsPart();
  settings.Persist(page.printerSettings);
  return part.IdOf(settings);
}

void WritePageSetup(KXlsbRecordWriter& out, const PageSetupBlock& page, WorksheetPart& part) {
  using namespace page_setup;
  // Where comments are not printed, the place that they would take is the file's.
  const auto owned = kModelFlags & ~kCommentsAtEnd.If(page.comments == PrintedComments::None);
  // With PrintedComments::None neither comment bit is set from the model, and kCommentsAtEnd stays
  // as the file had it. AtEnd sets both bits; another value sets kPrintComments and clears
  // kCommentsAtEnd.
  const auto flags = KeepUnowned(
      page.flagsAsRead, owned,
      EncodeFlags(page, kFlags) | kPrintComments.If(page.comments != PrintedComments::None) |
          kUseFirstPageNumber.If(page.firstPageNumber.has_value()) |
          kCommentsAtEnd.If(page.comments == PrintedComments::AtEnd) | kErrors.With(page.errors));
  const auto printerSettings = WritePrinterSettings(part, page);
  // A paper size above kLastPaperSize goes out as kPaperA4, while kLastPaperSize itself is kept.
  // Without a first page number the unused one is written, and the clear kUseFirstPageNumber bit
  // marks it as not in force.
  out.BeginRecord(BrtPageSetup)
      .U32(page.paperSize <= kLastPaperSize ? page.paperSize : kPaperA4)
      .U32(page.scale)
      .U32(page.horizontalResolution)
      .U32(page.verticalResolution)
      .U32(page.copies)
      .I32(page.firstPageNumber.value_or(page.unusedFirstPageNumber))
      .U32(page.pagesWide)
      .U32(page.pagesHigh)
      .U16(flags)
      .WriteXLOptionalWideString(printerSettings)
      .EndRecord();
}

/// The file's own text where it still holds the same sections.
std::optional<WStr> TextAsRead(const HeaderFooterSectionTexts& sections) {
  // A text read as "&LA&RB" is reused while left is "A", centre is empty and right is "B"; a
  // change to one of them makes the caller build the text anew.
  if (!sections.asRead) return std::nullopt;
  const auto read = SplitHeaderFooterSections(*sections.asRead);
  const bool same =
      read.left == sections.left && read.centre == sections.centre && read.right == sections.right;
  return same ? sections.asRead : std::nullopt;
}

/// An empty text that the file had is kept, where one that it did not have is written as absent.
void WriteHeaderFooterText(KXlsbRecordWriter& out, const HeaderFooterSectionTexts& sections,
                           WStr (*build)(const HeaderFooterSectionTexts&)) {
  if (const auto text = TextAsRead(sections)) {
    out.WriteXLWideString(*text);
  } else {
    out.WriteXLNullableWideString(build(sections));
  }
}

void WriteHeaderFooter(KXlsbRecordWriter& out, const HeadersAndFooters& texts) {
  using namespace header_footer;
  out.BeginRecord(BrtBeginHeaderFooter)
      .U16(KeepUnowned(texts.flagsAsRead, MaskOf(kFlags), EncodeFlags(texts, kFlags)));
  for (const auto pages : header_footer::kPages) {
    // The texts carry no label in the record, so position alone tells them apart: header before
    // footer, in the order of kPages.
    const auto& [header, footer] = texts.*pages;
    WriteHeaderFooterText(out, header, BuildHeaderFooterTextStrippingDefaultFont);
    WriteHeaderFooterText(out, footer, BuildHeaderFooterText);
  }
  out.EndRecord();
  out.WriteEmptyRecord(BrtEndHeaderFooter);
}

void WriteBreakList(KXlsbRecordWriter& out, RecordType begin, RecordType end,
                    std::span<const PageBreak> breaks) {
  if (breaks.empty()) return;
  // Both counts go ahead of the breaks: three breaks of which two are manual give 3, then 2.
  const auto manualBreaks = std::ranges::count(breaks, true, &PageBreak::manual);
  out.BeginRecord(begin).U32(breaks.size()).U32(manualBreaks).EndRecord();
  for (const auto& pageBreak : breaks) {
    // Positions are stored one higher: position 9 is written as 10.
    out.BeginRecord(BrtBrk)
        .U32(static_cast<u32>(pageBreak.position) + 1)
        .U32(pageBreak.first)
        .U32(pageBreak.last)
        .U32(KeepSpelling(pageBreak.manualAsRead, pageBreak.manual))
        .U32(KeepSpelling(pageBreak.ofPivotTableAsRead, pageBreak.ofPivotTable))
        .EndRecord();
  }
  out.WriteEmptyRecord(end);
}

void WriteBreaks(KXlsbRecordWriter& out, const PrintSettings& settings) {
  WriteBreakList(out, BrtBeginRwBrk, BrtEndRwBrk, settings.rowBreaks);
  WriteBreakList(out, BrtBeginColBrk, BrtEndColBrk, settings.columnBreaks);
}

}  // namespace

void WriteSheetPrintSettings(KXlsbRecordWriter& out, const PrintSettings& settings,
                             WorksheetPart& part, AbsentPrintRecords absent) {
  if (!absent.options || settings.options != PrintOptions{}) {
    WritePrintOptions(out, settings.options, print_options::kGridlinesSet.Mask());
  }
  if (!absent.margins || settings.margins != PageMargins{}) WriteMargins(out, settings.margins);
  if (settings.page) WritePageSetup(out, *settings.page, part);
  // absent.headersAndFooters is not looked at here: default texts get no record on a sheet, even
  // where the file had one.
  if (settings.texts != HeadersAndFooters{}) WriteHeaderFooter(out, settings.texts);
  WriteBreaks(out, settings);
}

void WriteCustomViewPrintSettings(KXlsbRecordWriter& out, const PrintSettings& settings,
                                  WorksheetPart& part, AbsentPrintRecords absent) {
  WriteBreaks(out, settings);
  if (!absent.margins || settings.margins != PageMargins{}) WriteMargins(out, settings.margins);
  if (!absent.options) WritePrintOptions(out, settings.options);
  // Given printer settings, this adds a part for the view, apart from the sheet's.
  if (settings.page) WritePageSetup(out, *settings.page, part);
  if (!absent.headersAndFooters || settings.texts != HeadersAndFooters{}) {
    WriteHeaderFooter(out, settings.texts);
  }
}

}  // namespace xlsb
