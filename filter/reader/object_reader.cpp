/*
 * Collects a sheet's OLE objects and ActiveX controls in one table, and notes the ids of its two
 * VML parts. Those parts are read only at the end, by ReadVmlParts(), because the reader of the
 * VML drawing is handed the table, which has to be filled by then. A linked object names its
 * source in a formula, which GetOleLinkSource() decodes and ParseOleLinkSource() turns into a
 * link.
 */
#include "filter/reader/object_reader.h"

#include "filter/core/biff12/object_layout.h"
#include "filter/core/biff12/record_handler_map.h"
#include "filter/core/import_context.h"
#include "filter/drawing/read_helper.h"
#include "filter/formula/decoder.h"
#include "filter/vml/activex_part.h"
#include "filter/vml/header_footer_pictures.h"
#include "filter/vml/sheet_adaptor.h"
#include "sdk/external_books.h"
#include "sdk/package_parts.h"

namespace xlsb {
namespace {

/// A whole workbook may be the source too, by way of an ordinary link to it.
std::optional<ObjectLink> ParseOleLinkSource(const ExternalBook& book, i32 nameIndex) {
  // An index outside the names, such as -1, or 3 where there are three names, counts as no name
  // and leaves the item empty.
  const bool named = nameIndex >= 0 && nameIndex < std::ssize(book.names);
  const auto item = named ? book.names[nameIndex].text : WStr();
  if (item == ole_object::kWholeSource) return ObjectLink{book.className, book.path};
  if (book.kind != ExternalBookKind::OleLink) return std::nullopt;
  return ObjectLink{book.className, book.path, item};
}

}  // namespace

bool KObjectReader::Offer() {
  static constexpr auto kHandlers = MakeHandlerMap<KObjectReader>({
      {BrtLegacyDrawing, &KObjectReader::OnBrtLegacyDrawing},
      {BrtLegacyDrawingHF, &KObjectReader::OnBrtLegacyDrawingHF},
      {BrtOleObject, &KObjectReader::OnBrtOleObject},
      {BrtActiveX, &KObjectReader::OnBrtActiveX},
  });
  return kHandlers.Dispatch(*this, source_.records);
}

void KObjectReader::ReadVmlParts(KShapeIndexMap& shapes) const {
  auto& helper = source_.context.DrawingHelper();
  if (auto* part = source_.part.GetVmlDrawingPart(vmlDrawingId_)) {
    // The helper belongs to the context, not to this reader, so it has to be pointed at this sheet
    // before either part is read.
    helper.SetSheet(source_.sheet);
    YqDomDgAdaptor(helper, source_.part, objects_, shapes).Read(*part);
  }
  if (auto* part = source_.part.GetVmlDrawingHFPart(headerFooterId_)) {
    helper.SetSheet(source_.sheet);
    ReadHeaderFooterVml(*part, helper);
  }
}

void KObjectReader::OnBrtLegacyDrawing(FieldCursor fields) {
  vmlDrawingId_ = fields.ReadXLWideString();
}

void KObjectReader::OnBrtLegacyDrawingHF(FieldCursor fields) {
  headerFooterId_ = fields.ReadXLWideString();
}

void KObjectReader::OnBrtOleObject(FieldCursor fields) {
  using namespace ole_object;
  if (fields.Left() < kFixedSize) return;
  // The place is the number of objects added so far: the third one gets 2, and a record too short
  // to read takes no place.
  OleObjectRecord record{.place = static_cast<u32>(objects_.OleObjectCount())};
  record.aspect = DrawingAspect{fields.U32()};
  const auto updateMode = fields.U32();
  record.updateModeAsRead = updateMode;
  record.shapeId = fields.U32();
  const auto flags = fields.U16();
  record.flagsAsRead = flags;
  record.autoLoad = kAutoLoad.In(flags);
  record.progId = fields.ReadXLWideString();
  // The flag decides what follows the prog id: a formula for a linked object, a relationship id
  // for any other. The two are laid out differently, so the flag has to be tested before reading
  // on.
  if (kLinked.In(flags)) {
    record.link = GetOleLinkSource(fields);
    if (record.link) {
      if (record.link->className.empty()) record.link->className = record.progId;
      record.link->updatesAlways = UpdateMode{updateMode} == UpdateMode::Always;
    }
  } else {
    record.relId = fields.ReadXLWideString();
  }
  // A linked object whose source cannot be made out is still added, without a link, and so keeps
  // its place.
  objects_.AddOleObject(std::move(record));
}

/// The formula of a link is one name, of an external book that stands for the source.
std::optional<ObjectLink> KObjectReader::GetOleLinkSource(FieldCursor& fields) const {
  KXlsbFormulaDecoder decoder(source_.context);
  const auto& tokens =
      decoder.DecodeParsedFormula(fields, source_.sheet.Index(), FormulaSource::Cell).tokens;
  // Only a formula of exactly one token, which must be a name, can stand for a source.
  const auto* name = tokens.size() == 1 ? std::get_if<NameToken>(&tokens.front()) : nullptr;
  if (!name || name->book == kThisBook) return std::nullopt;
  return ParseOleLinkSource(source_.context.Book().Get<IExternalBooks>().At(name->book),
                            name->index);
}

void KObjectReader::OnBrtActiveX(FieldCursor fields) {
  ActiveXRecord record;
  record.shapeId = fields.U32();
  record.relId = fields.ReadXLWideString();
  record.name = fields.ReadXLWideString();
  // A control whose part is not found is still added, with what its record says.
  if (auto* part = source_.part.GetActiveXPart(record.relId)) ReadActiveXPart(*part, record);
  objects_.AddActiveX(std::move(record));
}

}  // namespace xlsb
