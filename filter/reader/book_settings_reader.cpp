#include "filter/reader/book_settings_reader.h"

#include "filter/core/biff12/future_records.h"
#include "filter/core/biff12/record_handler_map.h"
#include "filter/core/biff12/workbook_layout.h"
#include "sdk/book_settings.h"
#include "sdk/book_windows.h"
#include "sdk/function_groups.h"
#include "sdk/workbook.h"

namespace xlsb {

bool KBookSettingsReader::Offer(const KXlsbRecordReader& records) {
  static constexpr auto kHandlers = MakeHandlerMap<KBookSettingsReader>({
      {BrtFileVersion, &KBookSettingsReader::OnBrtFileVersion},
      {BrtWbProp, &KBookSettingsReader::OnBrtWbProp},
      {BrtCalcProp, &KBookSettingsReader::OnBrtCalcProp},
      {BrtBookView, &KBookSettingsReader::OnBrtBookView},
      {BrtOleSize, &KBookSettingsReader::OnBrtOleSize},
      {BrtFnGroup, &KBookSettingsReader::OnBrtFnGroup},
      {BrtNameExt, &KBookSettingsReader::OnBrtNameExt},
  });
  return kHandlers.Dispatch(*this, records);
}

void KBookSettingsReader::OnBrtFileVersion(FieldCursor fields) {
  fields.Guid();  // the macro project's type library
  book_.Get<IFileVersion>().SetVersion({.application = fields.ReadXLWideString(),
                                        .lastEdited = fields.ReadXLWideString(),
                                        .lowestEdited = fields.ReadXLWideString(),
                                        .build = fields.ReadXLWideString()});
}

void KBookSettingsReader::OnBrtWbProp(FieldCursor fields) {
  using namespace wb_prop;
  if (fields.Left() < kMinSize) return;
  const auto flags = fields.U32();
  fields.U32();  // the theme's version
  book_.Get<IBookSettings>().SetProperties(
      {.codeName = fields.ReadXLWideString(),
       .date1904 = kDate1904.In(flags),
       .hidePivotFieldList = kHidePivotFieldList.In(flags),
       .createBackup = kBackup.In(flags),
       .linkUpdate = EnumeratorUpTo(LinkUpdate::Always, kUpdateLinks.In(flags))});
}

void KBookSettingsReader::OnBrtCalcProp(FieldCursor fields) {
  using namespace calc_prop;
  CalculationSettings settings;
  fields.U32();  // the engine that calculated last
  settings.manual = fields.U32() == kManual;
  settings.iterationCount = fields.U32();
  settings.maxChange = fields.F64();
  settings.threadCount = fields.U32();
  // Early files end after this byte, and the next one holds nothing of use.
  const auto flags = fields.U8();
  // Flags taken as 0 would switch on the rounding of every number in the book.
  if (fields.Overran()) return;

  settings.fullCalculationOnLoad = kFullCalcOnLoad.In(flags);
  settings.r1c1References = !kA1References.In(flags);
  settings.iterate = kIterate.In(flags);
  settings.precisionAsDisplayed = !kFullPrecision.In(flags);
  settings.recalculateBeforeSave = kRecalcBeforeSave.In(flags);
  settings.multiThreaded = kMultiThreaded.In(flags);
  settings.automaticThreadCount = !kUserSetThreadCount.In(flags);
  book_.Get<IBookSettings>().SetCalculation(settings);
}

void KBookSettingsReader::OnBrtBookView(FieldCursor fields) {
  using namespace book_view;
  BookWindow window;
  window.left = static_cast<i16>(fields.I32());
  window.top = static_cast<i16>(fields.I32());
  window.width = static_cast<u16>(fields.U32());
  window.height = static_cast<u16>(fields.U32());
  window.tabRatio = static_cast<u16>(fields.U32());
  window.firstVisibleTab = static_cast<u16>(fields.U32());
  window.activeSheet = static_cast<u16>(fields.U32());
  const auto flags = fields.U8();
  if (fields.Overran()) return;

  window.hidden = kHidden.In(flags);
  window.minimized = kMinimized.In(flags);
  window.showHorizontalScrollBar = kHorizontalScrollBar.In(flags);
  window.showVerticalScrollBar = kVerticalScrollBar.In(flags);
  window.showSheetTabs = kSheetTabs.In(flags);
  book_.Get<IBookWindows>().AddWindow(window);
}

void KBookSettingsReader::OnBrtOleSize(FieldCursor fields) {
  const auto range = fields.Rfx();
  if (!fields.Overran() && range.IsValid()) book_.Get<IOleSize>().SetRange(range);
}

void KBookSettingsReader::OnBrtFnGroup(FieldCursor fields) {
  book_.Get<IFunctionGroups>().AddGroup(fields.ReadXLWideString());
}

void KBookSettingsReader::OnBrtNameExt(FieldCursor fields) {
  fields.Skip(frt_header::kBlankSize);
  const auto count = fields.U32();
  FunctionDescription description{.function = fields.ReadXLWideString()};
  if (description.function.empty()) return;
  while (description.arguments.size() < count && fields.Left() >= sizeof(u32)) {
    description.arguments.push_back({.argument = fields.U32(), .text = fields.ReadXLWideString()});
  }
  book_.Get<IFunctionGroups>().AddDescription(description);
}

}  // namespace xlsb
