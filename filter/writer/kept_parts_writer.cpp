/*
 * Copies side parts that the book holds as stored content back into the package, owner by owner:
 * the package root, the workbook part, then the worksheet parts.
 */
#include "filter/writer/kept_parts_writer.h"

#include <utility>

#include "filter/writer/writer_env.h"
#include "sdk/package_parts.h"
#include "sdk/workbook.h"

namespace xlsb {

void AddKeptParts(OpenXmlPart& owner, std::span<const KeptPart> parts) {
  for (const auto& kept : parts) {
    auto type = PartTypeOf(kept.kind);
    // The content type stored with the part replaces the one that its kind gives.
    type.contentType = kept.contentType;
    owner.AddPart(type).PersistPacked(kept.content);
  }
}

void WriteKeptParts(KXlsbWriterEnv& env) {
  auto& book = env.Book();
  AddKeptParts(env.Document().Root(), book.Get<IPackageKeptParts>().Parts());
  AddKeptParts(env.GetWorkbookPart(), book.Get<IBookKeptParts>().Parts());
  for (i32 index = 0; index < book.SheetCount(); ++index) {
    // A sheet without a worksheet part is passed over, and its kept parts with it.
    if (auto* sheetPart = env.GetWorkbookPart().GetWorksheetPart(index)) {
      AddKeptParts(*sheetPart, std::as_const(book.Sheet(index)).Get<ISheetKeptParts>().Parts());
    }
  }
}

}  // namespace xlsb
