/*
 * Converts between OLE dates and calendar fields, leaving the calendar arithmetic to Qt. Numbers
 * pass a range check and become a UTC moment, which no change of clocks can shift, before they are
 * split into fields. The parsers go the other way and end in ToOleDate. Parsing a text with a zone
 * and LocalDateToUtc share one cached offset.
 */
#include "platform/date_time.h"

#include <QDateTime>
#include <cmath>

#include "platform/qt_text.h"
#include "platform/text.h"

namespace {

constexpr double kSecondsPerDay = 86400;
constexpr double kFirstDate = -657434;
// Exclusive, so that any time on the last day, 2958465, still passes.
constexpr double kEndOfDates = 2958466;

QDate Epoch() { return {1899, 12, 30}; }

// NaN fails both comparisons and so is no date.
bool IsDate(double date) { return date >= kFirstDate && date < kEndOfDates; }

// The fraction counts forwards even before the epoch: -1.25 is 29 December 1899 at 06:00. A
// fraction that rounds up to 86400 seconds carries into the next day.
QDateTime MomentOf(double date) {
  const auto days = std::trunc(date);
  return QDateTime(Epoch().addDays(static_cast<qint64>(days)), QTime(0, 0), Qt::UTC)
      .addSecs(std::llround(std::abs(date - days) * kSecondsPerDay));
}

DateTime FieldsOf(const QDateTime& moment) {
  const auto day = moment.date();
  const auto time = moment.time();
  return {day.year(), day.month(), day.day(), time.hour(), time.minute(), time.second()};
}

int LocalOffsetInSeconds() {
  // Read once, so a later change of clocks or zone does not alter results within a run.
  static const int offset = QDateTime::currentDateTime().offsetFromUtc();
  return offset;
}

}  // namespace

// Before the epoch the whole days count backwards while the fraction still counts forwards.
std::optional<double> ToOleDate(const DateTime& time) {
  const QDate date(time.year, time.month, time.day);
  if (!date.isValid()) return std::nullopt;
  const auto days = static_cast<double>(Epoch().daysTo(date));
  const auto fraction = (time.hour * 3600.0 + time.minute * 60.0 + time.second) / kSecondsPerDay;
  return days < 0 ? days - fraction : days + fraction;
}

DateTime FromOleDate(double date) { return IsDate(date) ? FieldsOf(MomentOf(date)) : DateTime(); }

i32 WeekdayOf(const DateTime& time) { return QDate(time.year, time.month, time.day).dayOfWeek(); }

WStr DateTimeToText(const DateTime& time) {
  return ToWStr(QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d", time.year, time.month, time.day,
                                  time.hour, time.minute, time.second));
}

std::optional<double> ParseIso8601DateTime(WStrView text) {
  const auto moment = QDateTime::fromString(ToQString(ToUpper(Trimmed(text))), Qt::ISODate);
  // A time that a change of clocks skips is not valid as a whole, but its fields are.
  if (!moment.date().isValid() || !moment.time().isValid()) return std::nullopt;
  const bool hasZone = moment.timeSpec() != Qt::LocalTime;
  return ToOleDate(FieldsOf(hasZone ? moment.toOffsetFromUtc(LocalOffsetInSeconds()) : moment));
}

std::optional<double> ParseW3cDateTime(WStrView text) {
  const auto trimmed = Trimmed(text);
  constexpr size_t kYear = 4;
  constexpr size_t kYearAndMonth = 7;
  // The length alone tells the forms apart: "2024" becomes "2024-01-01", at midnight.
  if (trimmed.size() == kYear) return ParseIso8601DateTime(WStr(trimmed) + u"-01-01");
  if (trimmed.size() == kYearAndMonth) return ParseIso8601DateTime(WStr(trimmed) + u"-01");
  return ParseIso8601DateTime(trimmed);
}

std::optional<DateTime> LocalDateToUtc(double date) {
  if (!IsDate(date)) return std::nullopt;
  // With an offset of 3600, 00:30 local becomes 23:30 of the day before.
  return FieldsOf(MomentOf(date).addSecs(-LocalOffsetInSeconds()));
}
