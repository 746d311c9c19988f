/*
 * Turns the records of one external-link part into an ExternalBook and adds it to the host's list.
 * Read runs every record through the handler map; the handlers fill book_ step by step, and only
 * after the last record is the book moved to the host. The records depend on their order: the
 * link's kind decides how names are read, formula and flag records apply to the name added last,
 * and cells go to the row and sheet opened last. sheet_ and row_ point into book_ and are null
 * while there is nothing valid to fill.
 */
#include "filter/reader/external_link_reader.h"

#include "filter/core/biff12/error_codes.h"
#include "filter/core/biff12/external_link_layout.h"
#include "filter/core/biff12/object_layout.h"
#include "filter/core/biff12/record_handler_map.h"
#include "filter/core/import_context.h"
#include "filter/core/link_targets.h"
#include "filter/formula/ptg.h"
#include "filter/formula/reference_tokens.h"
#include "filter/reader/imported_links.h"
#include "sdk/package.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

using namespace external_link;

/// Of a reference that has lost its cells: the words that stand in place of its rows and columns,
/// which mean nothing.
RefToken ReadDeletedWords(FieldCursor& fields, bool isArea) {
  // Rows come before columns, two bytes each. A single cell has one word for each, 4 bytes in all,
  // and an area has two, 8 bytes; the single cell's words are copied to the last row and column.
  RefToken reference{.isArea = isArea, .deleted = true};
  auto& range = reference.range;
  range.firstRow = fields.U16();
  range.lastRow = isArea ? fields.U16() : range.firstRow;
  range.firstColumn = fields.U16();
  range.lastColumn = isArea ? fields.U16() : range.firstColumn;
  return reference;
}

/// The reference of an external name has its sheets in place of an XTI.
RefToken ReadReference(FieldCursor& fields, bool isArea, bool deleted) {
  // Both sheet numbers are signed and stand before the cells, so they must be read first even
  // though they are set on the result last.
  const auto firstSheet = fields.I16();
  const auto lastSheet = fields.I16();
  auto reference = deleted ? ReadDeletedWords(fields, isArea)
                           : ReadNameReference(fields, isArea, RowWidth::Narrow);
  reference.sheets = MakeSheetSpan(firstSheet, lastSheet);
  return reference;
}

// Only the first token of the formula is looked at. Anything but an error or a reference with
// sheets gives no value, and the name is then kept without one.
std::optional<Token> ReadNameValue(FieldCursor& fields) {
  switch (Ptg{fields.U8()}) {
    case Ptg::Err: return ErrorToken{MapBiffErrorToHostError(fields.U8())};
    case Ptg::Ref3d: return ReadReference(fields, /*isArea=*/false, /*deleted=*/false);
    case Ptg::Area3d: return ReadReference(fields, /*isArea=*/true, /*deleted=*/false);
    case Ptg::RefErr3d: return ReadReference(fields, /*isArea=*/false, /*deleted=*/true);
    case Ptg::AreaErr3d: return ReadReference(fields, /*isArea=*/true, /*deleted=*/true);
    default: return std::nullopt;
  }
}

// The caller passes the type of the current record, since the fields themselves do not tell it. A
// blank cell ends in the default case and gives an empty value.
Scalar ReadCachedValue(RecordType type, FieldCursor& fields) {
  switch (type) {
    case BrtExternCellReal: return fields.F64();
    case BrtExternCellBool: return fields.U8() != 0;
    case BrtExternCellError: return MapBiffErrorToHostError(fields.U8());
    case BrtExternCellString: return fields.ReadXLWideString();
    default: return {};
  }
}

}  // namespace

KExternalLinkPartHandler::KExternalLinkPartHandler(KXlsbImportContext& context, OpenXmlPart& part)
    : context_(context), part_(part), records_(context.GetProgressCallback()) {}

std::optional<i32> KExternalLinkPartHandler::Read() {
  using Self = KExternalLinkPartHandler;
  // The five kinds of cell share one handler, which tells them apart by the type of the current
  // record.
  static constexpr auto kHandlers = MakeHandlerMap<Self>({
      {BrtBeginSupBook, &Self::OnBrtBeginSupBook},
      {BrtSupTabs, &Self::OnBrtSupTabs},
      {BrtSupNameStart, &Self::OnBrtSupNameStart},
      {BrtSupNameFmla, &Self::OnBrtSupNameFmla},
      {BrtSupNameBits, &Self::OnBrtSupNameBits},
      {BrtExternTableStart, &Self::OnBrtExternTableStart},
      {BrtExternTableEnd, &Self::OnBrtExternTableEnd},
      {BrtExternRowHdr, &Self::OnBrtExternRowHdr},
      {BrtExternCellBlank, &Self::OnBrtExternCell},
      {BrtExternCellReal, &Self::OnBrtExternCell},
      {BrtExternCellBool, &Self::OnBrtExternCell},
      {BrtExternCellError, &Self::OnBrtExternCell},
      {BrtExternCellString, &Self::OnBrtExternCell},
      {BrtACBegin, &Self::OnBrtACBegin},
      {BrtSupBookRelationship, &Self::OnBrtSupBookRelationship},
  });
  records_.Attach(*part_.GetStream());
  kHandlers.ReadAll(*this, records_);
  const bool isDde = book_.kind == ExternalBookKind::DdeLink;
  // A DDE link has no relationship and so no target, which is why it is exempt. Any other link
  // without a target is dropped here, with all that was read for it.
  if (target_.empty() && !isDde) return std::nullopt;

  const auto number = context_.Book().Get<IExternalBooks>().Add(std::move(book_));
  // If two links have the same target, emplace keeps the number of the first; the second book is
  // still added and its own number returned.
  if (!isDde) context_.Links().booksByTarget.emplace(target_, number);
  return number;
}

void KExternalLinkPartHandler::OnBrtBeginSupBook(FieldCursor fields) {
  const Type type{fields.U16()};
  // The strings of a DDE link are its application and topic, and no relationship's id.
  if (type == Type::Dde) {
    book_.kind = ExternalBookKind::DdeLink;
    book_.className = fields.ReadXLWideString();
    book_.path = fields.ReadXLWideString();
    return;
  }
  // When the relationship is missing, target_ stays empty, and Read then returns no number.
  const auto* relationship = part_.FindRelationship(fields.ReadXLWideString());
  if (!relationship) return;

  target_ = relationship->target;
  if (type == Type::Ole) {
    book_.kind = ExternalBookKind::OleLink;
    book_.className = fields.ReadXLWideString();
    // The class name follows the id in the record. The file prefix is cut off only where the
    // target starts with it; target_ itself keeps it, as the key for later lookups.
    book_.path = target_.substr(target_.starts_with(kFileUrlPrefix) ? kFileUrlPrefix.size() : 0);
  } else {
    auto location = context_.ResolveBookPath(*relationship);
    book_.path = std::move(location.path);
    book_.anchor = std::move(location.anchor);
  }
}

void KExternalLinkPartHandler::OnBrtSupTabs(FieldCursor fields) {
  // sheet_ and row_ point into the list that is about to be cleared, so they are reset first.
  OnBrtExternTableEnd({});
  book_.sheets.clear();
  // The end of the record stops the loop too, so a count that is too high adds no run of empty
  // sheets.
  for (auto count = fields.Count(sizeof(u32)); count > 0 && !fields.AtEnd(); --count) {
    book_.sheets.push_back({fields.ReadXLWideString()});
  }
}

void KExternalLinkPartHandler::OnBrtSupNameStart(FieldCursor fields) {
  auto text = fields.ReadXLWideString();
  // Only the item names of OLE links lose their leading mark; elsewhere that character is part of
  // the name.
  if (book_.kind == ExternalBookKind::OleLink && text.starts_with(ole_object::kItemMark)) {
    text.erase(0, 1);
  }
  book_.names.push_back({std::move(text)});
}

void KExternalLinkPartHandler::OnBrtSupNameFmla(FieldCursor fields) {
  // The record belongs to the name added last. A formula size of zero means that the name has no
  // value.
  if (book_.names.empty() || fields.U32() == 0) return;
  auto value = ReadNameValue(fields);
  // A value cut short by the end of the record is discarded, not stored half read.
  if (value && !fields.Overran()) book_.names.back().value = std::move(value);
}

void KExternalLinkPartHandler::OnBrtSupNameBits(FieldCursor fields) {
  if (book_.names.empty()) return;
  auto& name = book_.names.back();
  const auto flags = fields.U16();
  // Read for every kind of link, although OLE and DDE links make no use of it, because the last
  // byte comes after it.
  const auto sheetNumber = fields.U32();
  name.flagsAsRead = flags;
  name.lastByteAsRead = fields.U8();
  name.advise = kAdvise.In(flags);
  name.picture = kPicture.In(flags);
  if (book_.kind == ExternalBookKind::OleLink || book_.kind == ExternalBookKind::DdeLink) return;
  // The stored number counts from 1. With three sheets, 1 gives scope 0 and 3 gives scope 2, while
  // 0 and 4 leave the scope at its default.
  if (sheetNumber >= 1 && sheetNumber <= book_.sheets.size()) {
    name.scope = static_cast<i32>(sheetNumber - 1);
  }
}

void KExternalLinkPartHandler::OnBrtExternTableStart(FieldCursor fields) {
  // Closes a table whose end record is absent. If the index below is out of range, sheet_ stays
  // null and the rows and cells that follow are ignored.
  OnBrtExternTableEnd({});
  const auto index = fields.U32();
  if (index >= book_.sheets.size()) return;
  sheet_ = &book_.sheets[index];
  const auto flags = fields.U8();
  sheet_->refreshed = !kRefreshError.In(flags);
  sheet_->flagsAsRead = flags;
}

void KExternalLinkPartHandler::OnBrtExternTableEnd(FieldCursor) {
  sheet_ = nullptr;
  row_ = nullptr;
}

void KExternalLinkPartHandler::OnBrtExternRowHdr(FieldCursor fields) {
  const auto row = fields.I32();
  const bool usable = sheet_ && CellAddress{.row = row}.IsOnGrid();
  // An unusable row clears row_, so that its cells are skipped and do not land in the row before.
  // The pointer holds only until the next row is added, which may move the rows but also sets it
  // anew.
  row_ = usable ? &sheet_->rows.emplace_back(ExternalRow{row, {}}) : nullptr;
}

void KExternalLinkPartHandler::OnBrtExternCell(FieldCursor fields) {
  const auto column = fields.I32();
  // Row and column are checked apart: the row when its header is read, the column here.
  if (!row_ || !CellAddress{.column = column}.IsOnGrid()) return;
  row_->cells.push_back({column, ReadCachedValue(records_.Type(), fields)});
}

void KExternalLinkPartHandler::OnBrtACBegin(FieldCursor fields) {
  fields.Skip(sizeof(u16));  // How many versions follow; the first is that of the block.
  blockVersion_ = fields.U32();
}

// Given back as it stands; a record whose relationship is not there would point nowhere.
void KExternalLinkPartHandler::OnBrtSupBookRelationship(FieldCursor fields) {
  // The length is checked before the fixed bytes are taken; a shorter record is ignored.
  if (fields.Left() < kBytesBeforeRelationshipId) return;
  const auto before = fields.Take(kBytesBeforeRelationshipId);
  const auto* relationship = part_.FindRelationship(fields.ReadXLWideString());
  if (fields.Overran() || !relationship) return;
  const auto after = fields.Rest();
  // The bytes on both sides of the id are copied, while the id itself is replaced by what it leads
  // to: a target if external, otherwise the part's content, type and name.
  KeptPathRecord kept{.blockVersion = blockVersion_,
                      .before = Bytes(before.begin(), before.end()),
                      .after = Bytes(after.begin(), after.end()),
                      .relationshipType = WStr(relationship->type)};
  if (relationship->external) {
    kept.target = relationship->target;
  } else if (auto* part = relationship->part) {
    kept.part = part->Packed();
    kept.contentType = part->ContentType();
    kept.partName = part->GetPartUrl();
  } else {
    return;
  }
  book_.keptPathRecord = std::move(kept);
}

}  // namespace xlsb
