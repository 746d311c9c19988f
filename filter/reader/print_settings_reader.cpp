/*
 * Gathers the print settings of a sheet or a custom view, record by record, into one
 * PrintSettings. Several handlers decode flags into fields and keep the raw value beside them. A
 * page break goes to the list that is open, which the begin and end records set. The printer's own
 * settings sit in a separate part of which the page setup gives only the id, so
 * ReadPrinterSettings() has to be called after that record has been offered.
 */
#include "filter/reader/print_settings_reader.h"

#include "filter/core/biff12/page_setup_layout.h"
#include "filter/core/biff12/record_handler_map.h"
#include "filter/vml/header_footer_text.h"
#include "sdk/package_parts.h"

namespace xlsb {
namespace {

// Five fields of four bytes each.
constexpr size_t kBrkSize = 20;

u16 PaperSizeOf(u32 stored) {
  return stored <= page_setup::kLastPaperSize ? static_cast<u16>(stored) : kPaperA4;
}

void ReadHeaderFooterTexts(FieldCursor& fields, HeadersAndFooters& texts) {
  for (const auto pages : header_footer::kPages) {
    auto& [header, footer] = texts.*pages;
    for (auto* sections : {&header, &footer}) {
      auto text = fields.ReadXLNullableWideString();
      *sections = SplitHeaderFooterSections(text.value_or(WStr()));
      // The raw text goes in after the split, whose result replaces the whole of the sections. It
      // stays nullable, which keeps an absent text apart from an empty one.
      sections->asRead = std::move(text);
    }
  }
}

}  // namespace

bool KPrintSettingsReader::Offer() {
  using Self = KPrintSettingsReader;
  static constexpr auto kHandlers = MakeHandlerMap<Self>({
      {BrtMargins, &Self::OnBrtMargins},
      {BrtPrintOptions, &Self::OnBrtPrintOptions},
      {BrtPageSetup, &Self::OnBrtPageSetup},
      {BrtCsPageSetup, &Self::OnBrtCsPageSetup},
      {BrtBeginHeaderFooter, &Self::OnBrtBeginHeaderFooter},
      {BrtBeginRwBrk, &Self::OnBrtBeginRwBrk},
      {BrtEndRwBrk, &Self::OnBrtEndBrks},
      {BrtBeginColBrk, &Self::OnBrtBeginColBrk},
      {BrtEndColBrk, &Self::OnBrtEndBrks},
      {BrtBrk, &Self::OnBrtBrk},
  });
  return kHandlers.Dispatch(*this, records_);
}

PageSetupBlock& KPrintSettingsReader::GetPageSetup() {
  // The block is made at first need, so settings without a page setup record have none.
  return settings_.page ? *settings_.page : settings_.page.emplace();
}

void KPrintSettingsReader::OnBrtMargins(FieldCursor fields) {
  hasMargins_ = true;
  // A short record changes no margin, rather than some of them.
  if (fields.Left() < std::size(kMarginFields) * sizeof(double)) return;
  for (const auto margin : kMarginFields) settings_.margins.*margin = fields.F64();
}

void KPrintSettingsReader::OnBrtPrintOptions(FieldCursor fields) {
  const auto flags = fields.U16();
  DecodeFlags(flags, print_options::kFlags, settings_.options);
  settings_.options.flagsAsRead = flags;
}

void KPrintSettingsReader::OnBrtPageSetup(FieldCursor fields) {
  using namespace page_setup;
  if (fields.Left() < kMinSize) return;
  auto& page = GetPageSetup();
  page.paperSize = PaperSizeOf(fields.U32());
  page.scale = fields.U32();
  page.horizontalResolution = fields.U32();
  page.verticalResolution = fields.U32();
  page.copies = fields.U32();
  // Held back, because the flags that say whether the number counts come later in the record.
  const auto firstPageNumber = fields.I32();
  page.pagesWide = fields.U32();
  page.pagesHigh = fields.U32();

  const auto flags = fields.U16();
  DecodeFlags(flags, kFlags, page);
  page.flagsAsRead = flags;
  page.errors = kErrors.In<PrintedErrors>(flags);
  if (kUseFirstPageNumber.In(flags)) {
    page.firstPageNumber = firstPageNumber;
  } else {
    // A number that is not in use is kept apart, so that it is neither lost nor taken for the
    // first page.
    page.unusedFirstPageNumber = firstPageNumber;
  }
  printerSettingsId_ = fields.ReadXLNullableWideString();
  if (kPrintComments.In(flags)) {
    page.comments =
        kCommentsAtEnd.In(flags) ? PrintedComments::AtEnd : PrintedComments::AsDisplayed;
  }
}

// The record of a chart sheet is shorter: it has no scale and no page counts to fit to, and its
// first page number takes two bytes where OnBrtPageSetup() reads four.
void KPrintSettingsReader::OnBrtCsPageSetup(FieldCursor fields) {
  using namespace chart_page_setup;
  if (fields.Left() < kMinSize) return;
  auto& page = GetPageSetup();
  page.paperSize = PaperSizeOf(fields.U32());
  page.horizontalResolution = fields.U32();
  page.verticalResolution = fields.U32();
  page.copies = fields.U32();
  const auto firstPageNumber = fields.I16();

  const auto flags = fields.U16();
  DecodeFlags(flags, kFlags, page);
  if (kUseFirstPageNumber.In(flags)) page.firstPageNumber = firstPageNumber;
  printerSettingsId_ = fields.ReadXLNullableWideString();
}

void KPrintSettingsReader::ReadPrinterSettings(const WorksheetPart& part) {
  if (!printerSettingsId_ || !settings_.page) return;
  // An empty id names no part and is only noted as such; an absent one has already returned
  // without a trace.
  if (printerSettingsId_->empty()) {
    settings_.page->emptyPrinterSettingsIdAsRead = true;
    return;
  }
  if (auto* settings = part.GetPrinterSettingsPart(*printerSettingsId_)) {
    settings_.page->printerSettings = ReadAll(*settings->GetStream());
  }
}

void KPrintSettingsReader::OnBrtBeginHeaderFooter(FieldCursor fields) {
  if (fields.Left() < sizeof(u16)) return;
  hasHeadersAndFooters_ = true;
  const auto flags = fields.U16();
  DecodeFlags(flags, header_footer::kFlags, settings_.texts);
  settings_.texts.flagsAsRead = flags;
  ReadHeaderFooterTexts(fields, settings_.texts);
}

void KPrintSettingsReader::OnBrtBrk(FieldCursor fields) {
  // The same record serves rows and columns, so a break outside an open list belongs to neither
  // and is dropped.
  if (fields.Left() < kBrkSize || breakList_ == BreakList::None) return;
  // The record gives the row or column after the break, and the position is the one before it: 10
  // becomes 9, and 0 wraps round and is cast to -1.
  const auto nextPageStart = fields.U32();
  const auto first = fields.I32();
  const auto last = fields.I32();
  const auto manual = fields.U32();
  const auto ofPivotTable = fields.U32();
  // A break off the grid, which another program may have written, is kept as it is.
  const auto position = static_cast<i32>(nextPageStart - 1);
  auto& breaks = breakList_ == BreakList::Rows ? settings_.rowBreaks : settings_.columnBreaks;
  breaks.push_back({position, first, last, manual != 0, ofPivotTable != 0, manual, ofPivotTable});
}

}  // namespace xlsb
