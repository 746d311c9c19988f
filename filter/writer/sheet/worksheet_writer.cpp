/*
 * Writes the worksheet parts of a book as sequences of records, after exporting the parts that
 * those records refer to. The name table is built once, then each sheet that has a part gets its
 * own KWorksheetPartWriter. Its member writers share one SheetTarget and through it one output, so
 * the order of calls in Write and its helpers is the order of records in the file. Steps that
 * concern objects and custom properties are handed to RunObjectStep together with this object,
 * which implements them as IObjectSteps.
 */
#include "filter/writer/sheet/worksheet_writer.h"

#include "filter/core/biff12/flag_members.h"
#include "filter/core/biff12/future_records.h"
#include "filter/core/biff12/record_writer.h"
#include "filter/core/biff12/sheet_data_layout.h"
#include "filter/core/break_io.h"
#include "filter/drawing/sheet_drawing_writer.h"
#include "filter/pivot/slicer_writer.h"
#include "filter/writer/name_table.h"
#include "filter/writer/sheet/cond_format_writer.h"
#include "filter/writer/sheet/hyperlink_writer.h"
#include "filter/writer/sheet/ignored_errors_writer.h"
#include "filter/writer/sheet/list_writer.h"
#include "filter/writer/sheet/object_writer.h"
#include "filter/writer/sheet/print_settings_writer.h"
#include "filter/writer/sheet/sheet_data_writer.h"
#include "filter/writer/sheet/sheet_props_writer.h"
#include "filter/writer/sheet/sheet_target.h"
#include "filter/writer/sheet/sheet_views_writer.h"
#include "filter/writer/sheet/sparkline_writer.h"
#include "filter/writer/sheet/validation_writer.h"
#include "filter/writer/writer_env.h"
#include "sdk/book_settings.h"
#include "sdk/package_parts.h"
#include "sdk/page_setup.h"
#include "sdk/sheet_properties.h"

namespace xlsb {
namespace {

/// Writes one sheet. The format fixes the order of its records; Write and the functions it calls
/// follow that order, and each writer writes nothing when it has nothing to say.
class KWorksheetPartWriter final : public IObjectSteps {
 public:
  KWorksheetPartWriter(KXlsbWriterEnv& env, ISheet& sheet, WorksheetPart& part)
      : out_(part), target_{env, sheet, part, out_} {}

  void Write();

 private:
  void WriteGrid();
  void WriteRangeFeatures();
  void WriteAttachments();
  void WriteExtensions();
  void WriteSheetUid();
  void WriteKept(std::vector<KeptRecord> SheetProperties::*records);

  void ExportObjectParts() override;
  void WriteCustomPropertyParts() override;
  void WriteCustomPropertyRecords() override;
  void WriteObjectRecords() override;

  void Run(MainMessage step) { RunObjectStep(target_.env.BreakIO(), *this, step); }

  // Members are initialised in the order of their declaration. target_ refers to out_, and the
  // writers below are built from target_, so this order must stay.
  KXlsbRecordWriter out_;
  const SheetTarget target_;
  KSheetPropsWriter props_{target_};
  KSheetViewsWriter views_{target_};
  KSheetDataWriter data_{target_};
  // The writers are members because several are needed at more than one point of the sheet. This
  // one writes the table parts before the first record, filter and sort among the range features,
  // and the list parts near the end.
  KListWriter lists_{target_};
  KCondFmtWriter conditionalFormats_{target_};
  KIgnoredErrorsWriter ignoredErrors_{target_};
  KObjectWriter objects_{target_};
};

void KWorksheetPartWriter::Write() {
  // The related parts come first, because the records carry their relationship ids.
  Run(MainMessage::ExportObjectParts);
  Run(MainMessage::WriteCustomPropertyParts);

  out_.WriteEmptyRecord(BrtBeginSheet);
  WriteGrid();
  WriteRangeFeatures();
  // Print settings get the part as well as the output, and are told which of their records the
  // file lacked.
  WriteSheetPrintSettings(out_, target_.sheet.Get<IPageSetup>().Settings(), target_.part,
                          target_.sheet.Get<ISheetProperties>().Properties().absentRecords.print);
  WriteAttachments();
  WriteExtensions();
  WriteForeignBlocks(out_, target_.sheet.Get<ISheetProperties>().Properties().foreignBlocks);
  WriteSheetUid();
  out_.WriteEmptyRecord(BrtEndSheet);
  // Comes after the last record of the sheet.
  out_.Finish();
}

void KWorksheetPartWriter::WriteGrid() {
  props_.WriteSheetProps();
  data_.WriteDimension();
  views_.Write();
  data_.WriteFormatInfo();
  data_.WriteColInfos();
  data_.WriteSheetData();
  const auto& properties = target_.sheet.Get<ISheetProperties>().Properties();
  const bool ofBook = target_.env.Book().Get<IBookSettings>().Calculation().fullCalculationOnLoad;
  // The sheet's own setting wins, and the book's counts only where the sheet has none. A sheet
  // that says false in a book that says true gets false.
  const bool fullCalculation = properties.fullCalculationOnLoad.value_or(ofBook);
  // The record is also written with the bit clear if the file had one, so that its other flags are
  // kept.
  if (fullCalculation || properties.calculationFlagsAsRead) {
    using namespace sheet_calc;
    const auto flags = KeepUnowned(properties.calculationFlagsAsRead, kFullCalcOnLoad.Mask(),
                                   kFullCalcOnLoad.If(fullCalculation));
    out_.BeginRecord(BrtSheetCalcProp).U8(static_cast<u8>(flags)).EndRecord();
  }
}

// The calls of one writer are not grouped together, because records kept from a file belong
// between them. Scenarios go between protection and filters, and consolidation between sorting and
// custom views.
void KWorksheetPartWriter::WriteRangeFeatures() {
  props_.WriteSheetProtection();
  props_.WriteRangeProtection();
  WriteKept(&SheetProperties::scenarios);
  lists_.WriteFilterAndSort();
  WriteKept(&SheetProperties::consolidation);
  views_.WriteCustomViews();
  data_.WriteMergeCells();
  conditionalFormats_.Write();
  WriteDataValidations(target_);
  WriteHyperlinks(target_);
}

// Takes a pointer to a member, so that one loop serves all the lists of records that are carried
// over from a file. Type and body go out as they were kept, and an empty list writes nothing.
void KWorksheetPartWriter::WriteKept(std::vector<KeptRecord> SheetProperties::*records) {
  for (const auto& record : target_.sheet.Get<ISheetProperties>().Properties().*records) {
    out_.BeginRecord(static_cast<RecordType>(record.type)).Write(record.body).EndRecord();
  }
}

void KWorksheetPartWriter::WriteSheetUid() {
  const auto& uid = target_.sheet.Get<ISheetProperties>().Properties().uid;
  // The uid comes near the end of the sheet, after the foreign blocks, and not ahead of what it
  // identifies as a validation's does.
  if (uid) WriteUid(out_, ac_version::kExtended2016, *uid);
}

void KWorksheetPartWriter::WriteAttachments() {
  Run(MainMessage::WriteCustomPropertyRecords);
  WriteKept(&SheetProperties::cellWatches);
  ignoredErrors_.WriteIgnoredErrors();
  WriteKept(&SheetProperties::cellSmartTags);
  WriteDrawingRecord(target_);
  objects_.WriteLegacyDrawingRecords();
  WriteBackgroundPicture(target_);
  Run(MainMessage::WriteObjectRecords);
}

// Holds what the earlier records of the same features could not. The conditional formats and
// ignored errors use the same writer objects as before, so these calls must follow their standard
// ones.
void KWorksheetPartWriter::WriteExtensions() {
  conditionalFormats_.WriteExtensions();
  WriteExtendedDataValidations(target_);
  WriteSparklineGroups(target_);
  WriteSlicerList(target_);
  ignoredErrors_.WriteIgnoredErrorsOverflow();
}

// Runs before BrtBeginSheet. Moving one of these exports behind the record that refers to its part
// would leave that record without a relationship id.
void KWorksheetPartWriter::ExportObjectParts() {
  ExportDrawingPart(target_);
  objects_.ExportParts();
  lists_.WriteTableParts();
  WriteSheetSlicers(target_);
}

void KWorksheetPartWriter::WriteCustomPropertyParts() { props_.WriteCustomPropertyParts(); }

void KWorksheetPartWriter::WriteCustomPropertyRecords() { props_.WriteCustomPropertyRecords(); }

void KWorksheetPartWriter::WriteObjectRecords() {
  objects_.WriteObjectRecords();
  WriteKept(&SheetProperties::webPublishing);
  lists_.WriteListParts();
}

}  // namespace

void WriteWorksheetParts(KXlsbWriterEnv& env) {
  env.Names().BuildNameTable();
  for (i32 index = 0; index < env.Book().SheetCount(); ++index) {
    // A sheet without a worksheet part is passed over, but its index still counts, so later sheets
    // keep their places in the book.
    if (auto* part = env.GetWorkbookPart().GetWorksheetPart(index)) {
      // The writer lives for one sheet, so none of its members' state carries over to the next.
      KWorksheetPartWriter(env, env.Book().Sheet(index), *part).Write();
    }
  }
}

}  // namespace xlsb
