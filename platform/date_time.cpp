#include "platform/date_time.h"

#include <QDateTime>
#include <cmath>

#include "platform/qt_text.h"

namespace {

constexpr double kSecondsPerDay = 86400;
constexpr double kFirstDate = -657434;
constexpr double kEndOfDates = 2958466;

QDate Epoch() { return {1899, 12, 30}; }

}  // namespace

// Before the epoch the whole days count backwards while the fraction still counts forwards.
std::optional<double> ToOleDate(const DateTime& time) {
  const QDate date(time.year, time.month, time.day);
  if (!date.isValid()) return std::nullopt;
  const auto days = static_cast<double>(Epoch().daysTo(date));
  const auto fraction = (time.hour * 3600.0 + time.minute * 60.0 + time.second) / kSecondsPerDay;
  return days < 0 ? days - fraction : days + fraction;
}

DateTime FromOleDate(double date) {
  if (!(date >= kFirstDate && date < kEndOfDates)) return {};
  const auto days = std::trunc(date);
  const auto moment = QDateTime(Epoch().addDays(static_cast<qint64>(days)), QTime(0, 0), Qt::UTC)
                          .addSecs(std::llround(std::abs(date - days) * kSecondsPerDay));
  const auto day = moment.date();
  const auto time = moment.time();
  return {day.year(), day.month(), day.day(), time.hour(), time.minute(), time.second()};
}

i32 WeekdayOf(const DateTime& time) { return QDate(time.year, time.month, time.day).dayOfWeek(); }

WStr DateTimeToText(const DateTime& time) {
  return ToWStr(QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d", time.year, time.month, time.day,
                                  time.hour, time.minute, time.second));
}
