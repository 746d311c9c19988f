// OLE dates: days since 30 December 1899, the fraction being the time of day.
#pragma once

#include <optional>

#include "platform/types.h"

struct DateTime {
  i32 year = 1899;
  i32 month = 12;
  i32 day = 30;
  i32 hour = 0;
  i32 minute = 0;
  i32 second = 0;

  friend bool operator==(const DateTime&, const DateTime&) = default;
};

/// None for a day that the calendar does not have.
std::optional<double> ToOleDate(const DateTime& time);

/// To the nearest second. A date outside the years 100 to 9999 gives day 0.
DateTime FromOleDate(double date);

/// 1 for Monday to 7 for Sunday; 0 for a day that the calendar does not have.
i32 WeekdayOf(const DateTime& time);

/// yyyy-mm-ddThh:mm:ss
WStr DateTimeToText(const DateTime& time);

// Local time is UTC at the offset that the process first finds, whatever the season of the date, so
// that each of these two undoes the other.

/// The local OLE date of an ISO 8601 text. A text without a zone is local already.
std::optional<double> ParseIso8601DateTime(WStrView text);

/// As ParseIso8601DateTime, and also a year alone or a year and a month, as their first day.
std::optional<double> ParseW3cDateTime(WStrView text);

/// None for a date outside the years 100 to 9999.
std::optional<DateTime> LocalDateToUtc(double date);
