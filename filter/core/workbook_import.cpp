/*
 * Opens a package and passes its parts, in a fixed order, to the readers that fill the context's
 * book. LoadWorkbook frames the run and turns whatever is thrown below it into a result code;
 * ReadPackage holds the order and reports a new stage between its larger steps. The readers share
 * state only through the context, so a step can rely on what earlier ones left there.
 */
#include "filter/core/workbook_import.h"

#include "filter/core/import_context.h"
#include "filter/drawing/cell_images.h"
#include "filter/drawing/media_parts.h"
#include "filter/formula/reference_resolver.h"
#include "filter/reader/kept_parts_reader.h"
#include "filter/reader/macro_parts_reader.h"
#include "filter/reader/metadata_reader.h"
#include "filter/reader/shared_strings_reader.h"
#include "filter/reader/styles_reader.h"
#include "filter/reader/volatile_deps_reader.h"
#include "filter/reader/workbook_reader.h"
#include "filter/xmlparts/custom_ui.h"
#include "filter/xmlparts/custom_xml_reader.h"
#include "filter/xmlparts/extension_objects.h"
#include "filter/xmlparts/properties_reader.h"
#include "filter/xmlparts/rich_value_reader.h"
#include "platform/scope_exit.h"
#include "platform/text.h"
#include "sdk/book_status.h"
#include "sdk/break_io.h"
#include "sdk/filter_medium.h"
#include "sdk/package_parts.h"
#include "sdk/theme.h"

namespace xlsb {

HRESULT KXlsbReader::LoadWorkbook() noexcept {
  return ResultOf([this] {
    OpenXmlServer server;
    server.Startup();
    // Declared before the document, so the document is destroyed first and the server shuts down
    // after it, also when reading throws.
    const ScopeExit shutDown([&server] { server.Shutdown(); });

    if (medium_.kind != MediumKind::Path) Throw(E_FAIL);
    const auto document = SpreadsheetDocument::Open(medium_.path);
    if (!document) Throw(E_FAIL);
    // The size is announced before the first part is read. The later calls of NextStage leave it
    // at 0.
    NextStage(document->TotalSize());
    ReadPackage(*document);
    document->CheckPartsRead();
  });
}

// The sheets refer to the formats, strings and metadata by index, so those come first.
void KXlsbReader::ReadPackage(SpreadsheetDocument& document) {
  auto* workbook = document.GetWorkbookPart();
  if (!workbook) Throw(E_FAIL);
  auto& status = context_.Book().Get<IBookStatus>();
  // The presence of the part is enough; its content is not read here.
  if (workbook->GetRevisionHeadersPart()) status.Raise(BookFlag::HasRevisionHeaders);
  ReadCustomizations(document, *workbook);

  status.BeginBatch();
  // The batch ends when this function is left, by a throw too. The flags that ApplyPostLoadFlags
  // raises thus still belong to it, while the one raised above comes before it.
  const ScopeExit endBatch([&status] { status.EndBatch(); });
  ReadFormatting(document, *workbook);
  NextStage();
  ReadCellTables(*workbook);
  NextStage();
  ReadWorkbookAndSheets(*workbook);
  ReadPartsThatFollowSheets(document, *workbook);
  NextStage();
  ApplyPostLoadFlags();
}

void KXlsbReader::ReadCustomizations(SpreadsheetDocument& document, WorkbookPart& workbook) {
  auto& book = context_.Book();
  ReadCommandBars(workbook, book);
  ReadCustomUi(document, context_);
  ReadVbaProject(workbook, book);
  ReadControlProject(workbook, book);
}

void KXlsbReader::ReadFormatting(SpreadsheetDocument& document, WorkbookPart& workbook) {
  // Styles and theme are optional: when a part is missing, the step is passed over and the load
  // goes on. Only a missing workbook part or a workbook without sheets is an error in this class's
  // own checks of the parts.
  if (auto* part = workbook.GetStylesPart()) KStylesPartHandler(context_).Read(*part->GetStream());
  ReadDocumentProperties(document, context_.Book());
  if (auto* part = workbook.FindPart(PartKind::Theme)) {
    context_.Book().Get<ITheme>().ReadTheme(*part);
  }
}

// What cells refer to by index.
void KXlsbReader::ReadCellTables(WorkbookPart& workbook) {
  if (auto* part = workbook.GetShareStringsPart()) {
    KSstPartHandler(context_).Read(*part->GetStream());
  }
  context_.RichValues().Read(workbook, context_);
  if (auto* part = workbook.FindPart(PartKind::Metadata)) {
    KMetadataPartHandler(context_).Read(*part->GetStream());
  }
}

void KXlsbReader::ReadWorkbookAndSheets(WorkbookPart& workbook) {
  ReadCellImages(workbook, context_);
  KWorkbookPartHandler handler(context_, workbook);
  handler.Read();
  // The answer is known only after Read. By now the book already holds styles, strings and images,
  // which is one reason why it is of no use after a failure.
  if (!handler.HasSheets()) Throw(E_FAIL);
}

void KXlsbReader::ReadPartsThatFollowSheets(SpreadsheetDocument& document, WorkbookPart& workbook) {
  if (auto* part = workbook.FindPart(PartKind::VolatileDependencies)) {
    KVolatileDepsPartHandler(context_).Read(*part->GetStream());
  }
  ReadMediaParts(context_.DrawingHelper().MediaItems(), context_);
  ApplyCustomXmlExtDataToShapes(context_.Book());
  ReadCustomXmlParts(workbook, context_);
  ReadKeptBookParts(document, workbook, context_.Book());
  // Stays last in this function, when the readers above are done with the package.
  HandOverPackageStream(document, context_.Book());
}

// Tells the host of the names and functions that formulas could not resolve.
void KXlsbReader::ApplyPostLoadFlags() {
  // Has to follow the sheets, since the references gather what could not be resolved while
  // formulas are read.
  auto& status = context_.Book().Get<IBookStatus>();
  const auto& references = context_.References();
  if (references.HasExternalReferences()) status.Raise(BookFlag::UnresolvedNames);
  for (const auto function : references.UnknownFunctions()) {
    const WStr name(GetFunctionName(function));
    // A function without a name is reported by its number: 700 gives Unknown_Function_700.
    status.AddUnknownFunction(name.empty() ? u"Unknown_Function_" + IntToText(function.number)
                                           : name);
  }
}

void KXlsbReader::NextStage(u64 totalSize) {
  // The break object is optional; without one the import runs the same and reports no stages.
  if (auto* breakIo = context_.BreakIO()) breakIo->NextStage(totalSize);
}

}  // namespace xlsb
