/*
 * Builds and owns the shared state of one open request. The constructor creates the tables up
 * front, so that the accessors can return references without a check. The remaining methods
 * combine this state with a service: links are resolved against the opened file, sheet names go to
 * the host's repair, and the break object tells of a cancel.
 */
#include "filter/core/import_context.h"

#include "filter/core/imported_styles.h"
#include "filter/core/link_targets.h"
#include "filter/core/progress_callback.h"
#include "filter/core/sibling_entries.h"
#include "filter/drawing/read_helper.h"
#include "filter/formula/reference_resolver.h"
#include "filter/pivot/imported_pivots.h"
#include "filter/reader/cell_metadata.h"
#include "filter/reader/imported_links.h"
#include "filter/reader/sst_chunk_table.h"
#include "filter/reader/table_reader.h"
#include "filter/reader/user_book_views.h"
#include "filter/xmlparts/rich_value_reader.h"
#include "sdk/book_settings.h"
#include "sdk/book_status.h"
#include "sdk/workbook.h"

namespace xlsb {

KXlsbImportContext::KXlsbImportContext(IBook& book, WStrView filePath, IKFilterEventNotify* notify,
                                       IBreakIO* breakIo, ScreenDpi dpi)
    : book_(book), filePath_(filePath), notify_(notify), breakIo_(breakIo), dpi_(dpi) {
  if (breakIo_) progress_ = std::make_unique<KProgressCallback>(*breakIo_);
  styles_ = std::make_unique<KImportedStyles>(book_);
  references_ = std::make_unique<KReferenceResolver>(book_);
  // Takes *styles_, so the styles must be created first; as the later member, the string table is
  // also destroyed before them.
  sharedStrings_ = std::make_unique<KSstChunkTable>(book_.Get<IStrings>(), *styles_);
  richValues_ = std::make_unique<KRichValueTable>();
  metadata_ = std::make_unique<CellMetadata>();
  links_ = std::make_unique<ImportedLinks>();
  // The context is still incomplete here: userBookViews_, pivots_ and drawingHelper_ are null, so
  // this constructor must not ask for them.
  tables_ = std::make_unique<KImportedTables>(*this);
  userBookViews_ = std::make_unique<KUserBookViews>();
  pivots_ = std::make_unique<KImportedPivots>();
  drawingHelper_ = std::make_unique<KXlsxDrawingHelper>(*this);
}

// Defined here because unique_ptr needs the complete table types, which the header only declares.
KXlsbImportContext::~KXlsbImportContext() = default;

BookLocation KXlsbImportContext::ResolveBookPath(const Relationship& relationship) const {
  // The version is read at the time of the call, so the book must know it before links are
  // resolved: it decides what a root-relative target begins at.
  return ResolveExternalBookPathByKind(relationship, filePath_,
                                       book_.Get<IFileVersion>().Version());
}

WStr KXlsbImportContext::ValidateSheetName(WStrView name) const {
  return GetSiblingEntryTable().validateSheetName(name);
}

// The qualifier is needed, as the plain name would find this member, which takes no argument.
void KXlsbImportContext::ThrowIfCancelled() const { xlsb::ThrowIfCancelled(breakIo_); }

void KXlsbImportContext::PostImportSheetPass() {
  if (!breakIo_ || !breakIo_->GetResult()) return;
  auto& status = book_.Get<IBookStatus>();
  // Marks every sheet of the book, also those that were read to their end before the cancel.
  for (i32 index = 0; index < book_.SheetCount(); ++index) status.AbandonSheet(book_.Sheet(index));
}

}  // namespace xlsb
