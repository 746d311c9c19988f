/*
 * Sets up and holds the state that the part writers of one save share. The constructor needs only
 * the book and makes the tables; the package comes later through SetDocument, and until then
 * Document and GetWorkbookPart have nothing to refer to. The writers then reach the tables, the
 * package and the cancel check through this one object.
 */
#include "filter/writer/writer_env.h"

#include "filter/core/break_io.h"
#include "filter/drawing/write_helper.h"
#include "filter/formula/encoder.h"
#include "filter/pivot/saved_pivots.h"
#include "filter/writer/dxf_list.h"
#include "filter/writer/dxf_writer.h"
#include "filter/writer/extern_book_exporter.h"
#include "filter/writer/name_table.h"
#include "filter/writer/saved_links.h"
#include "filter/writer/sheet/sst_table.h"
#include "filter/writer/style_tables.h"
#include "filter/xmlparts/data_types_writer.h"
#include "filter/xmlparts/rich_value_writer.h"
#include "sdk/package_parts.h"
#include "sdk/styles.h"
#include "sdk/tables.h"

namespace xlsb {
namespace {

// Charts and dialogs are saved as the drawings of a worksheet.
SheetKind SavedKindOf(const ISheet& sheet) {
  const auto kind = sheet.Kind();
  return kind == SheetKind::Chart || kind == SheetKind::Dialog ? SheetKind::Worksheet : kind;
}

}  // namespace

// Tables that are given `*this` see an environment still being built: members assigned further
// down, and the document, are null. Their constructors can use only what is set above them.
KXlsbWriterEnv::KXlsbWriterEnv(IBook& book, SavePaths paths, IBreakIO* breakIo, bool intoStorage)
    : book_(book), paths_(std::move(paths)), breakIo_(breakIo), intoStorage_(intoStorage) {
  sharedStrings_ = std::make_unique<KSstTable>();
  drawingHelper_ = std::make_unique<KXlsbWriteDrawingHelper>(*this);
  richValues_ = std::make_unique<KRichValueErrorTable>(book_.Get<IStrings>());
  dataTypes_ = std::make_unique<KDataTypeTable>(book_.Get<IDataTypes>());
  pivots_ = std::make_unique<SavedPivots>();
  styleTables_ = std::make_unique<KStyleTables>(book_.Get<IStyles>());
  const auto encode = [this](DxfKind kind, const Dxf& format) {
    return EncodeDxfBody(*this, kind, format);
  };
  const auto& styles = book_.Get<IStyles>();
  dxfs_ = std::make_unique<KDxfList>(styles.ListedDxfs(), false, encode);
  extendedDxfs_ = std::make_unique<KDxfList>(styles.ListedExtendedDxfs(), true, encode);
  formulaEncoder_ = std::make_unique<KXlsbFormulaEncoder>(*this);
  externBooks_ = std::make_unique<KExternBookExporter>(*this);
  links_ = std::make_unique<SavedLinks>();
  names_ = std::make_unique<KNameTable>(*this);
}

// Defined here because the header only declares the types that the members own, and deleting them
// needs the full types.
KXlsbWriterEnv::~KXlsbWriterEnv() = default;

// The qualified name reaches the free function; without it, lookup would stop at this member,
// which takes no argument.
void KXlsbWriterEnv::ThrowIfCancelled() const { xlsb::ThrowIfCancelled(breakIo_); }

void KXlsbWriterEnv::SetDocument(std::unique_ptr<SpreadsheetDocument> document) {
  document_ = std::move(document);
  auto& workbook = document_->AddWorkbookPart();
  // Parts are added in index order, one for each sheet, so their order is that of the book.
  for (i32 index = 0; index < book_.SheetCount(); ++index) {
    workbook.AddWorksheetPart(SavedKindOf(book_.Sheet(index)));
  }
}

WorkbookPart& KXlsbWriterEnv::GetWorkbookPart() const { return *document_->GetWorkbookPart(); }

u32 KXlsbWriterEnv::NextTableId() {
  const auto& tables = book_.Get<ITables>();
  // Only the first call asks for the highest id. Later calls go on from the last one given, since
  // this method enters nothing in the book's tables. With 7 as the highest, the first two calls
  // return 8 and 9.
  u32 id = lastTableId_.value_or(tables.HighestId());
  // After the highest possible id, the count starts again among those in use.
  do {
    // An increment past 0xFFFFFFFF wraps to 0, which the loop rejects, so 1 is tried next.
    ++id;
  } while (id == 0 || tables.Find(id));
  lastTableId_ = id;
  return id;
}

i32 KXlsbWriterEnv::GetSheetId(i32 sheetIndex) const {
  // Must come before the range check, which would turn this index into -1.
  if (sheetIndex == -1) return 0;
  if (sheetIndex < 0 || sheetIndex >= book_.SheetCount()) return -1;
  return static_cast<i32>(book_.Sheet(sheetIndex).TabId());
}

}  // namespace xlsb
