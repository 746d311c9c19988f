// What follows the workbook part's last record. Each step may rely on the ones before it.
#include <unordered_set>

#include "filter/core/import_context.h"
#include "filter/drawing/charts.h"
#include "filter/reader/connections_reader.h"
#include "filter/reader/sheet_views_reader.h"
#include "filter/reader/table_reader.h"
#include "filter/reader/user_book_views.h"
#include "filter/reader/workbook_reader.h"
#include "filter/reader/worksheet_reader.h"
#include "filter/xmlparts/custom_xml_reader.h"
#include "filter/xmlparts/xml_maps.h"
#include "sdk/package_parts.h"
#include "sdk/results.h"

namespace xlsb {

void KWorkbookPartHandler::OnBrtEndBook(FieldCursor) {
  sawEndOfBook_ = true;
  // A list that lacks its end record still names the user's sheets.
  AddSheetsToBook();
  RefuseSharedSheetParts();
  externals_.Finish();
  settings_.HandOver();
  protection_.HandOver();
  ReadDataSources();
  ReadNamesAndTables();
  ReadSheets();
  context_.UserBookViews().HandOver(context_.Book());
  ValidateChartPivotSources(context_.DrawingHelper());
}

// Each sheet has a part of its own. Sheets that share one would each be read from it, so that a
// small file could ask for memory without end.
void KWorkbookPartHandler::RefuseSharedSheetParts() const {
  std::unordered_set<const WorksheetPart*> parts;
  for (const auto& entry : sheets_) {
    const auto* sheetPart = part_.GetWorksheetPart(entry.relationshipId);
    if (sheetPart && !parts.insert(sheetPart).second) Throw(kDamagedPart);
  }
}

void KWorkbookPartHandler::ReadDataSources() {
  if (auto* part = part_.GetConnectionsPart()) {
    KConnectionsPartHandler(context_).Read(*part->GetStream());
  }
  ImportXmlMaps(part_, context_);
  ImportCustomXmlParts(part_, context_);
  caches_.ReadCaches(context_, part_);
}

// Names and tables refer to each other: the names are registered, then every sheet's tables are
// read, and only then are the names' formulas compiled.
void KWorkbookPartHandler::ReadNamesAndTables() {
  names_.Register();
  for (const auto& entry : sheets_) {
    if (const auto* sheetPart = part_.GetWorksheetPart(entry.relationshipId)) {
      context_.Tables().ReadTableParts(entry.sheet->Index(), *sheetPart);
    }
  }
  names_.CompileFormulas();
}

void KWorkbookPartHandler::ReadSheets() {
  for (const auto& entry : sheets_) {
    context_.ThrowIfCancelled();
    ReadSheet(entry);
  }
}

void KWorkbookPartHandler::ReadSheet(const SheetEntry& entry) {
  auto* sheetPart = part_.GetWorksheetPart(entry.relationshipId);
  auto kind = part_.GetSheetType(entry.relationshipId);
  if (kind == SheetKind::Unknown) {
    // The module sheets of old macro workbooks live on as hidden entries without a part.
    const bool isModule = !sheetPart && entry.visibility == SheetVisibility::VeryHidden;
    kind = isModule ? SheetKind::Module : SheetKind::Worksheet;
  }
  entry.sheet->SetKind(kind);
  if (!sheetPart) return;

  KWorksheetPartHandler(context_, entry.sheet->Index(), *sheetPart).Read(*sheetPart->GetStream());
  if (kind == SheetKind::Chart) EnsureSheetDefaultObject(*entry.sheet);
}

}  // namespace xlsb
