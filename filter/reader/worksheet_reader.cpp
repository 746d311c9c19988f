#include "filter/reader/worksheet_reader.h"

#include <algorithm>

#include "filter/core/import_context.h"
#include "filter/drawing/sheet_drawing_reader.h"
#include "filter/pivot/sheet_pivots.h"
#include "filter/reader/cell_reader.h"
#include "filter/reader/comments_reader.h"
#include "filter/reader/cond_format_reader.h"
#include "filter/reader/custom_views_reader.h"
#include "filter/reader/hyperlink_reader.h"
#include "filter/reader/ignored_errors_reader.h"
#include "filter/reader/kept_blocks_reader.h"
#include "filter/reader/kept_parts_reader.h"
#include "filter/reader/list_reader.h"
#include "filter/reader/object_reader.h"
#include "filter/reader/print_settings_reader.h"
#include "filter/reader/query_table_reader.h"
#include "filter/reader/sheet_layout_reader.h"
#include "filter/reader/sheet_properties_reader.h"
#include "filter/reader/sheet_protection_reader.h"
#include "filter/reader/sheet_views_reader.h"
#include "filter/reader/sparkline_reader.h"
#include "filter/reader/table_reader.h"
#include "filter/reader/validation_reader.h"
#include "filter/vml/shape_index_map.h"
#include "sdk/package_parts.h"
#include "sdk/results.h"

namespace xlsb {

/// The readers of the sheet's records, with what they keep for the end of the sheet.
struct KWorksheetPartHandler::Families {
  const SheetSource& source;
  KSheetLayoutReader layout{source};
  KCellReader cells{source, layout};
  KCustomViewsReader customViews{source};
  KSheetViewsReader views{source};
  KPrintSettingsReader print{source.records};
  KSheetPropertiesReader properties{source, print.Settings()};
  KSheetProtectionReader protection{source};
  KListReader lists{source};
  KCondFormatReader conditionalFormats{source};
  KValidationReader validations{source};
  KHyperlinkReader hyperlinks{source};
  KIgnoredErrorsReader ignoredErrors{source};
  KKeptBlocksReader keptBlocks{source};
  KSparklineReader sparklines{source};
  KSheetDrawingReader drawing{source};
  KObjectReader objects{source};
  KSheetPivotReader pivots{source};

  /// The most frequent records come first, and custom views before the families whose records
  /// they share. One that no family takes is skipped.
  bool Offer() {
    const auto type = source.records.Type();
    // Cell records, nearly all of a sheet's, come before every type that takes a uid.
    static_assert(BrtShortIsst <
                  std::min({BrtBeginWsView, BrtBeginAFilter, BrtDVal, BrtDVal14, BrtHLink}));
    if (type > BrtShortIsst) HandUid(type);
    properties.NoteRecord(type);
    const bool handled =
        properties.OfferConsolidation() || cells.Offer() || layout.Offer() || customViews.Offer() ||
        views.Offer() || print.Offer() || properties.Offer() || protection.Offer() ||
        lists.Offer() || conditionalFormats.Offer() || validations.Offer() || hyperlinks.Offer() ||
        ignoredErrors.Offer() || keptBlocks.Offer() || sparklines.Offer() || pivots.Offer() ||
        drawing.Offer() || objects.Offer() || properties.OfferUnclaimed();
    properties.Follow(handled);
    return handled;
  }

  /// A uid stands just before what it belongs to.
  void HandUid(RecordType type) {
    switch (type) {
      case BrtBeginWsView: views.SetUid(properties.TakeUid()); break;
      case BrtBeginAFilter: {
        const auto uid = properties.TakeUid();
        customViews.SetFilterUid(uid);
        lists.SetFilterUid(uid);
        break;
      }
      case BrtDVal:
      case BrtDVal14: validations.SetUid(properties.TakeUid()); break;
      case BrtHLink: hyperlinks.SetUid(properties.TakeUid()); break;
      default: break;
    }
  }
};

KWorksheetPartHandler::KWorksheetPartHandler(KXlsbImportContext& context, i32 sheetIndex,
                                             WorksheetPart& part)
    : records_(context.GetProgressCallback()),
      source_{context, context.Book().Sheet(sheetIndex), part, records_} {
  context.SetCurrentSheet(sheetIndex);
  families_.reset(new Families{source_});
}

KWorksheetPartHandler::~KWorksheetPartHandler() = default;

void KWorksheetPartHandler::Read(IStream& stream) {
  records_.Attach(stream);
  bool hasSheet = false;
  while (records_.Next()) {
    if (records_.Type() != BrtBeginSheet) continue;
    ReadSheet();
    hasSheet = true;
  }
  // Whatever such a part holds, the next save would put an empty sheet in its place.
  if (!hasSheet) Throw(kDamagedPart);
  OnBrtEndSheet();
}

void KWorksheetPartHandler::ReadSheet() {
  do {
    families_->Offer();
    if (!records_.Next() || records_.Type() == BrtEndBook) Throw(kDamagedPart);
    // Most of a sheet is runs of cells, which the cell reader takes one after another.
    if (families_->properties.Idle() && !families_->cells.TakeCells()) Throw(kDamagedPart);
  } while (records_.Type() != BrtEndSheet);
}

void KWorksheetPartHandler::OnBrtEndSheet() {
  // What the records only collected.
  families_->cells.HandOver();
  families_->protection.HandOver();
  families_->print.ReadPrinterSettings(source_.part);
  // Settings as the host starts them need no service of the sheet's own.
  if (auto& print = families_->print.Settings(); print != PrintSettings{}) {
    source_.sheet.Get<IPageSetup>().SetSettings(std::move(print));
  }
  families_->conditionalFormats.HandOver();

  // Before the drawings, which may refer to them.
  families_->pivots.ReadPivotTables();
  families_->lists.ReadTables();
  ReadSheetQueryTables(source_);
  ReadSingleCellTables(source_);

  KShapeIndexMap shapes;
  families_->drawing.ReadDrawing(shapes);
  families_->objects.ReadVmlParts(shapes);
  families_->drawing.ReadBackgroundPicture();

  // After the VML drawing, which has their shapes.
  ReadComments(source_);
  ReadKeptSheetParts(source_);

  families_->properties.ReadCustomProperties();
  const auto absentPrint = families_->print.Absent();
  families_->properties.HandOver(
      {.protection = !families_->protection.HasProtection(),
       .formatInfo = !families_->layout.HasFormatInfo(),
       .print = {.margins = absentPrint.margins, .options = absentPrint.options}});
  families_->keptBlocks.HandOver();
}

}  // namespace xlsb
