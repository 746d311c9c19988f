// What follows the workbook part's last record. Each step may rely on the ones before it.
#include "filter/core/import_context.h"
#include "filter/reader/user_book_views.h"
#include "filter/reader/workbook_reader.h"
#include "sdk/package_parts.h"

namespace xlsb {

void KWorkbookPartHandler::OnBrtEndBook(FieldCursor) {
  sawEndOfBook_ = true;
  // A list that lacks its end record still names the user's sheets.
  AddSheetsToBook();
  protection_.HandOver();
  ReadSheets();
  context_.UserBookViews().HandOver(context_.Book());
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

  context_.SetCurrentSheet(entry.sheet->Index());
}

}  // namespace xlsb
