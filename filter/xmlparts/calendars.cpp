/*
 * Saves one custom calendar of the workbook as a custom XML part: its attributes, then its
 * holidays and its extra workdays as two lists of numbers. The content is written first, and the
 * properties part that identifies the item is attached to the same part afterwards.
 */
#include "filter/xmlparts/calendars.h"

#include "filter/writer/writer_env.h"
#include "filter/xmlparts/data_store_item.h"
#include "filter/xmlparts/xml_part.h"
#include "sdk/calendars.h"
#include "sdk/package_parts.h"
#include "sdk/xml_namespaces.h"

namespace xlsb {
namespace {

constexpr std::string_view kCalendarsUri = SUITE_URI("/yq/2023/customCalendars");

// The properties of the item spell its namespace in the singular.
constexpr std::string_view kSchemaUri = SUITE_URI("/yq/2023/customCalendar");

void WriteDays(KXmlWriter& out, WStrView element, std::span<const i32> days) {
  out.WriteElement(element, [&] {
    // The order of the span is kept: days 5 and 3 give two d elements, 5 first.
    for (const auto day : days) out.WriteElement(u"d", [&] { out.WriteInt(day); });
  });
}

void WriteCustomCalendar(KXmlWriter& out, const CustomCalendar& calendar) {
  out.WriteElement(u"CustomCalendar", [&] {
    out.WriteAttrBool(u"ignoreLawHoliday", calendar.ignoreStatutoryHolidays, false);
    out.WriteAttrInt(u"weekend", calendar.weekend);
    WriteDays(out, u"CustomHoliday", calendar.holidays);
    WriteDays(out, u"CustomWorkday", calendar.extraWorkdays);
  });
}

}  // namespace

void WriteCustomCalendars(const KXlsbWriterEnv& env) {
  const auto calendars = env.Book().Get<ICustomCalendars>().All();
  // Returning before the part is added keeps a childless item out of the package, and front()
  // below relies on a calendar being there.
  if (calendars.empty()) return;
  auto& part = env.GetWorkbookPart().AddCustomXmlPart();
  WriteXmlPart(part, u"CustomCalendars", [&](KXmlWriter& out) {
    out.DeclareNamespace({}, kCalendarsUri);
    WriteCustomCalendar(out, calendars.front());
  });
  WriteDataStoreItem(part, item_id::kCalendars, {kSchemaUri});
}

}  // namespace xlsb
