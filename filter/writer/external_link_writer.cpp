/*
 * Writes the part behind one supporting link: another workbook with its names and cached cells, a
 * DDE link or an OLE link. Each writer adds its part to the workbook part in its constructor;
 * Write then fills the part, finishes the stream and returns the id by which the workbook part
 * knows it. The exporter keeps that id for the workbook's own block. Names come from the
 * exporter's link, where their formulas are already encoded, while sheets, cells and paths come
 * from the host's book.
 */
#include "filter/writer/external_link_writer.h"

#include "filter/core/biff12/error_codes.h"
#include "filter/core/biff12/external_link_layout.h"
#include "filter/core/biff12/flag_members.h"
#include "filter/core/biff12/future_records.h"
#include "filter/core/link_targets.h"
#include "filter/core/windows_path.h"
#include "filter/writer/extern_book_exporter.h"
#include "filter/writer/saved_links.h"
#include "filter/writer/writer_env.h"
#include "sdk/package_parts.h"

namespace xlsb {
namespace {

using namespace external_link;

// Visitor that picks the record type by the kind of value. A record has the column but not the
// row, so the row's header must have been written before it.
struct CachedCellWriter {
  KXlsbRecordWriter& out;
  i32 column;

  KXlsbRecordWriter& Begin(RecordType type) const { return out.BeginRecord(type).I32(column); }

  void operator()(std::monostate) const { Begin(BrtExternCellBlank).EndRecord(); }
  void operator()(double value) const { Begin(BrtExternCellReal).F64(value).EndRecord(); }
  void operator()(bool value) const { Begin(BrtExternCellBool).U8(value).EndRecord(); }
  void operator()(const WStr& text) const {
    Begin(BrtExternCellString).WriteXLWideString(text).EndRecord();
  }
  void operator()(ErrorCode code) const {
    Begin(BrtExternCellError).U8(ErrorToBErr(code)).EndRecord();
  }
};

void WriteNameStart(KXlsbRecordWriter& out, const KExternName& name) {
  out.BeginRecord(BrtSupNameStart).WriteXLWideString(name.text).EndRecord();
}

// Closes what WriteNameStart opened. A formula record, where there is one, belongs between the two
// calls.
void WriteNameEnd(KXlsbRecordWriter& out, const KExternName& name) {
  const auto written = kBuiltin.If(name.builtin) | kAdvise.If(name.advise) |
                       kPicture.If(name.picture) | kOleLink.If(name.fromHost);
  // Merges the flags computed above with those that the opened file had; the mask marks the bits
  // that this code sets itself.
  const auto flags = KeepUnowned(name.flagsAsRead, kOwnedNameFlags, written);
  out.BeginRecord(BrtSupNameBits).U16(flags).U32(name.sheetNumber).U8(name.lastByte).EndRecord();
  out.WriteEmptyRecord(BrtSupNameEnd);
}

// A path with a folder gets the file URL prefix: C:\Data\a.doc does, while a bare a.doc or a URL
// is passed on as it is.
WStr OleTargetOf(const WStr& source) {
  const bool isPath = !SplitPath(source).folder.empty() && !IsUrl(source);
  return isPath ? WStr(kFileUrlPrefix) + source : source;
}

}  // namespace

KExternalLinkPartWriter::KExternalLinkPartWriter(KXlsbWriterEnv& env, const KSupBook& link)
    : env_(env),
      link_(link),
      book_(env.Book().Get<IExternalBooks>().At(link.hostNumber.value())),
      part_(env.GetWorkbookPart().AddExternalLinkPart()) {}

WStr KExternalLinkPartWriter::Write() {
  WriteSupBook();
  WriteSheetNames();
  WriteNames();
  // The index that goes with each cached sheet is its position in the list from WriteSheetNames,
  // so both must go through book_.sheets in the same order.
  for (size_t index = 0; index < book_.sheets.size(); ++index) {
    WriteCachedSheet(index, book_.sheets[index]);
  }
  out_.WriteEmptyRecord(BrtEndSupBook);
  out_.Finish();
  return env_.GetWorkbookPart().IdOf(part_);
}

WStr KExternalLinkPartWriter::ResolveLinkPath() {
  return AddExternalLinkPathRelationship(part_, {book_.path, book_.anchor},
                                         env_.Paths().documentName);
}

void KExternalLinkPartWriter::WriteSupBook() {
  const auto id = ResolveLinkPath();
  out_.BeginRecord(BrtBeginSupBook).U16(Type::Workbook);
  out_.WriteXLNullableWideString(id).WriteXLNullableWideString({}).EndRecord();
  WriteKeptPathRecord();
  if (!book_.cloudFile.id.empty()) {
    // The target is read back from the part, so that the list holds what the relationship really
    // has.
    env_.Links().cloudDiskBooks.push_back({*link_.hostNumber, part_.GetRelationTarget(id)});
  }
}

WStr KExternalLinkPartWriter::RelateKeptPathRecord(const KeptPathRecord& kept) {
  // Without stored content the record pointed outside the package, so an external relationship is
  // enough. Otherwise the content is added as a part of its own under this one.
  if (!kept.part) return part_.AddExternalRelationship(kept.relationshipType, kept.target);
  auto& part =
      part_.AddPart(PartType{.relationshipType = kept.relationshipType,
                             .contentType = kept.contentType,
                             .name = kept.partName.substr(kept.partName.starts_with(u'/'))});
  part.PersistPacked(kept.part);
  return part_.IdOf(part);
}

void KExternalLinkPartWriter::WriteKeptPathRecord() {
  const auto& kept = book_.keptPathRecord;
  if (!kept) return;
  // The relationship is made anew in this part, so its id may differ from the one that was read.
  // The bytes on either side of the id are written back unchanged.
  const auto id = RelateKeptPathRecord(*kept);
  WriteAlternative(out_, kept->blockVersion, [&] {
    out_.BeginRecord(BrtSupBookRelationship).Write(kept->before).WriteXLWideString(id);
    out_.Write(kept->after).EndRecord();
  });
}

void KExternalLinkPartWriter::WriteSheetNames() {
  out_.BeginRecord(BrtSupTabs).U32(book_.sheets.size());
  for (const auto& sheet : book_.sheets) out_.WriteXLWideString(sheet.name);
  out_.EndRecord();
}

void KExternalLinkPartWriter::WriteNames() {
  for (const auto& name : link_.names) {
    WriteNameStart(out_, name);
    // A name without a value still gets this record, with an empty formula.
    out_.BeginRecord(BrtSupNameFmla).WriteU32Blob(name.formula.rgce.Written()).EndRecord();
    WriteNameEnd(out_, name);
  }
}

void KExternalLinkPartWriter::WriteCachedSheet(size_t index, const ExternalSheet& sheet) {
  // A static object of the cells' own type lets the choice below refer to either value without a
  // copy.
  static const Scalar kWithheld = ErrorCode::Ref;
  const auto flags =
      KeepUnowned(sheet.flagsAsRead, kRefreshError.Mask(), kRefreshError.If(!sheet.refreshed));
  out_.BeginRecord(BrtExternTableStart).U32(index).U8(flags).EndRecord();
  std::optional<i32> previousRow;
  for (const auto& row : sheet.rows) {
    // Stores the new row and compares the old one in a single step. The first row differs from the
    // empty optional and gets a header; rows 3, 3 and 7 give headers for 3 and 7.
    if (std::exchange(previousRow, row.row) != row.row) {
      out_.BeginRecord(BrtExternRowHdr).I32(row.row).EndRecord();
    }
    for (const auto& cell : row.cells) {
      std::visit(CachedCellWriter{out_, cell.column},
                 book_.valuesWithheld ? kWithheld : cell.value);
    }
  }
  out_.WriteEmptyRecord(BrtExternTableEnd);
}

KDdeLinkPartWriter::KDdeLinkPartWriter(KXlsbWriterEnv& env, const KSupBook& link)
    : env_(env), link_(link), part_(env.GetWorkbookPart().AddExternalLinkPart()) {}

WStr KDdeLinkPartWriter::Write() {
  out_.BeginRecord(BrtBeginSupBook).U16(Type::Dde);
  // A DDE link needs no relationship: the application and then the topic are in the record itself.
  out_.WriteXLWideString(link_.className).WriteXLWideString(link_.key).EndRecord();
  for (const auto& item : link_.names) {
    WriteNameStart(out_, item);
    WriteNameEnd(out_, item);
  }
  out_.WriteEmptyRecord(BrtEndSupBook);
  out_.Finish();
  return env_.GetWorkbookPart().IdOf(part_);
}

KOleLinkPartWriter::KOleLinkPartWriter(KXlsbWriterEnv& env, const KSupBook& link)
    : env_(env), link_(link), part_(env.GetWorkbookPart().AddExternalLinkPart()) {}

WStr KOleLinkPartWriter::Write() {
  // The relationship comes first because the opening record contains its id.
  const auto id = part_.AddExternalRelationship(PartTypeOf(PartKind::OleObject).relationshipType,
                                                OleTargetOf(link_.key));
  out_.BeginRecord(BrtBeginSupBook).U16(Type::Ole);
  out_.WriteXLNullableWideString(id).WriteXLWideString(link_.className).EndRecord();
  for (const auto& item : link_.names) {
    WriteNameStart(out_, item);
    WriteNameEnd(out_, item);
  }
  out_.WriteEmptyRecord(BrtEndSupBook);
  out_.Finish();
  return env_.GetWorkbookPart().IdOf(part_);
}

}  // namespace xlsb
