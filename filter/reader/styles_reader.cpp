/*
 * Runs the styles part through one loop that offers each record to the cell format reader, then to
 * the table style reader, and handles what both refuse. Formats go into the context's style
 * tables, while the palette, recent colors and known-fonts mark go straight to the host. The
 * closing steps run only when the end record was seen.
 */
#include "filter/reader/styles_reader.h"

#include "filter/core/biff12/color.h"
#include "filter/core/biff12/future_records.h"
#include "filter/core/biff12/record_handler_map.h"
#include "filter/core/biff12/xf_props_decoder.h"
#include "filter/core/import_context.h"
#include "filter/core/imported_styles.h"
#include "sdk/results.h"
#include "sdk/workbook.h"

namespace xlsb {

KStylesPartHandler::KStylesPartHandler(KXlsbImportContext& context)
    : context_(context),
      host_(context.Book().Get<IStyles>()),
      records_(context.GetProgressCallback()),
      cellFormats_(context),
      tableStyles_(context) {}

void KStylesPartHandler::Read(IStream& stream) {
  using Self = KStylesPartHandler;
  static constexpr auto kHandlers = MakeHandlerMap<Self>({
      {BrtDXF, &Self::OnBrtDXF},
      {BrtDxf14, &Self::OnBrtDxf14},
      {BrtBeginIndexedColors, &Self::OnBrtBeginIndexedColors},
      {BrtIndexedColor, &Self::OnBrtIndexedColor},
      {BrtEndIndexedColors, &Self::OnBrtEndIndexedColors},
      {BrtMRUColor, &Self::OnBrtMRUColor},
      {BrtKnownFonts, &Self::OnBrtKnownFonts},
  });
  records_.Attach(stream);
  bool ended = false;
  while (records_.Next()) {
    context_.ThrowIfCancelled();
    // The end record is only noted, and the loop goes on until the stream has no more records.
    ended |= records_.Type() == BrtEndStyleSheet;
    if (!cellFormats_.Offer(records_) && !tableStyles_.Offer(records_)) {
      kHandlers.Dispatch(*this, records_);
    }
  }
  if (!ended) Throw(kDamagedPart);
  cellFormats_.Finish();
  // Needs the whole part behind it, so that the list has the formats of both kinds of record.
  context_.Styles().ListDxfsIn(host_);
}

void KStylesPartHandler::OnBrtDXF(FieldCursor fields) { context_.Styles().AddDxf(fields.Rest()); }

void KStylesPartHandler::OnBrtDxf14(FieldCursor fields) {
  fields.Skip(frt_header::kBlankSize);
  context_.Styles().AddExtendedDxf(fields.Rest());
}

void KStylesPartHandler::OnBrtBeginIndexedColors(FieldCursor) {
  // Starting from the defaults, a list of 10 colors replaces the first 10 entries and leaves the
  // others as they were.
  palette_ = kDefaultPalette;
  nextPaletteEntry_ = 0;
}

void KStylesPartHandler::OnBrtIndexedColor(FieldCursor fields) {
  // Drops a color outside the block, and those beyond the palette's size.
  if (!palette_ || nextPaletteEntry_ == palette_->size()) return;
  (*palette_)[nextPaletteEntry_++] = DecodeChannelsAsRead(fields);
}

void KStylesPartHandler::OnBrtEndIndexedColors(FieldCursor) {
  if (palette_) host_.SetPalette(*palette_);
}

void KStylesPartHandler::OnBrtKnownFonts(FieldCursor) { host_.SetFontsAreKnown(true); }

void KStylesPartHandler::OnBrtMRUColor(FieldCursor fields) {
  // Taken through a copy of the cursor, so that the decoding below starts at the same byte.
  const ByteView asRead = FieldCursor(fields).Take(kBrtColorSize);
  const u32 argb = host_.ColorToRgb(DecodeBrtColor(fields), ColorRole::Text);
  host_.AddRecentColor({argb, {asRead.begin(), asRead.end()}});
}

}  // namespace xlsb
