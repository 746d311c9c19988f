/*
 * Runs a whole save, from an empty package to a finished one. Save brackets the run with the
 * book's status and returns the outcome as an HRESULT, while WriteWorkbook calls the part writers
 * in a fixed order. They share the environment: early writers fill its tables, and later ones
 * write parts from them, so moving a call can lose data. The stream variant replaces only the
 * creation of the package.
 */
#include "filter/writer/xlsb_writer.h"

#include "filter/drawing/cell_images.h"
#include "filter/drawing/media_parts.h"
#include "filter/pivot/pivot_cache_writer.h"
#include "filter/pivot/pivot_table_writer.h"
#include "filter/pivot/slicer_writer.h"
#include "filter/revision/revision_writer.h"
#include "filter/writer/background_job.h"
#include "filter/writer/comments_writer.h"
#include "filter/writer/connections_writer.h"
#include "filter/writer/extern_book_exporter.h"
#include "filter/writer/kept_parts_writer.h"
#include "filter/writer/macro_parts_writer.h"
#include "filter/writer/metadata_writer.h"
#include "filter/writer/query_table_writer.h"
#include "filter/writer/shared_strings_writer.h"
#include "filter/writer/sheet/worksheet_writer.h"
#include "filter/writer/styles_writer.h"
#include "filter/writer/theme_writer.h"
#include "filter/writer/volatile_deps_writer.h"
#include "filter/writer/workbook_writer.h"
#include "filter/xmlparts/calendars.h"
#include "filter/xmlparts/cloud_disk_books.h"
#include "filter/xmlparts/custom_ui.h"
#include "filter/xmlparts/custom_xml_writer.h"
#include "filter/xmlparts/data_types_writer.h"
#include "filter/xmlparts/properties_writer.h"
#include "filter/xmlparts/range_permissions.h"
#include "filter/xmlparts/rich_value_writer.h"
#include "filter/xmlparts/validation_extensions.h"
#include "filter/xmlparts/xml_maps.h"
#include "platform/scope_exit.h"
#include "sdk/book_status.h"
#include "sdk/break_io.h"
#include "sdk/package_parts.h"

namespace xlsb {

KXlsbWriter::KXlsbWriter(SavePaths paths, IBook& book, IBreakIO* breakIo, bool intoStorage)
    : env_(book, std::move(paths), breakIo, intoStorage) {}

KXlsbWriter::~KXlsbWriter() = default;

// Being noexcept, this would end the process if an exception got past ResultOf, so all the work
// stays inside the lambda.
HRESULT KXlsbWriter::Save() noexcept {
  return ResultOf([this] {
    auto& status = env_.Book().Get<IBookStatus>();
    status.BeginSave();
    // Ends the save on success and on an exception alike. It is set up after BeginSave, so a throw
    // from there does not lead to EndSave.
    const ScopeExit endSave([&status] { status.EndSave(); });
    WriteWorkbook();
  });
}

std::unique_ptr<SpreadsheetDocument> KXlsbWriter::CreateDocument() {
  return SpreadsheetDocument::Create(env_.Paths().target);
}

// The workbook part follows the parts whose relationship ids it holds, and the styles follow every
// writer that can add a format.
void KXlsbWriter::WriteWorkbook() {
  // The package is created here and not in the constructor because the call is virtual: during
  // construction of the base it would not reach an override.
  auto document = CreateDocument();
  if (!document) Throw(E_FAIL);
  env_.SetDocument(std::move(document));
  NextStage();
  WritePartsAheadOfSheets();
  NextStage();
  WriteDataSources();
  FinishBackgroundJob(env_);
  WriteSheetsAndLinks();
  NextStage();
  WriteWorkbookTables();
  KWorkbookPartWriter(env_).Write();
  WriteCellExtras();
  WriteCustomizations();
  WriteRevisions(env_);
  KStylesPartWriter(env_).Write();

  // The last moment at which the old file can be spared.
  env_.ThrowIfCancelled();
  // The package is completed only here. An exception from any step above skips this call, and a
  // cancel that comes after the check is no longer looked at in this method.
  env_.Document().Finish();
}

void KXlsbWriter::WritePartsAheadOfSheets() {
  WriteDocumentProperties(env_);
  // The first of two steps: the sheets are written between this and WriteExternalLinkParts.
  env_.ExternBooks().Prepare();
  WriteCommentsParts(env_);
  WriteAllowEditUser(env_);
  WriteDataValidationExt(env_);
}

void KXlsbWriter::WriteDataSources() {
  KConnectionsPartWriter::Write(env_);
  WriteXmlMaps(env_);
  WriteCustomXmlParts(env_);
  // Caches go before tables because, in the package format, a pivot table part has a relationship
  // to the part of its cache.
  WritePivotCacheParts(env_);
  WritePivotTableParts(env_);
  WriteSlicerCaches(env_);
}

// Only after the sheets is it known what their formulas need of other books.
void KXlsbWriter::WriteSheetsAndLinks() {
  WriteWorksheetParts(env_);
  env_.ExternBooks().WriteExternalLinkParts();
  WriteThemePart(env_);
}

// What was collected while the sheets were written.
void KXlsbWriter::WriteWorkbookTables() {
  // The sheets have been written by now; a string added to the shared table later would come too
  // late for this part.
  KSharedStringsPartWriter(env_).Write();
  KQueryTablePartWriter::WriteAll(env_);
  KVolatileDepsPartWriter::Write(env_);
}

void KXlsbWriter::WriteCellExtras() {
  env_.DataTypes().WriteParts(env_.GetWorkbookPart());
  // The count is taken before the rich values themselves are written, so no value may be added
  // between this call and their WriteParts, or the two would disagree.
  WriteMetadataPart(env_, env_.RichValues().ValueCount());
  env_.RichValues().WriteParts(env_.GetWorkbookPart());
  WriteCellImages(env_);
  WriteWorkbookMediaParts(env_);
}

void KXlsbWriter::WriteCustomizations() {
  WriteVbaProject(env_);
  WriteControlProject(env_);
  WriteCommandBars(env_);
  WriteCustomUiImages(env_);
  WriteNetdiskSupbooks(env_);
  WriteCustomCalendars(env_);
  WriteKeptParts(env_);
}

// Does nothing in a synchronous save. A full run comes here three times: once the package exists,
// before the data sources, and before the workbook tables.
void KXlsbWriter::NextStage() {
  if (auto* breakIo = env_.BreakIO()) breakIo->NextStage();
}

// `target_` is set only after the base constructor has finished. That is early enough, because
// CreateDocument is first called from Save.
KXlsbStreamWriter::KXlsbStreamWriter(SavePaths paths, IBook& book, IBreakIO* breakIo,
                                     IStream& target, bool intoStorage)
    : KXlsbWriter(std::move(paths), book, breakIo, intoStorage), target_(&target) {}

std::unique_ptr<SpreadsheetDocument> KXlsbStreamWriter::CreateDocument() {
  return SpreadsheetDocument::Create(*target_);
}

}  // namespace xlsb
