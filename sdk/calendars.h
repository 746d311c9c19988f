// The calendars by which a book counts working days.
#pragma once

#include "sdk/service.h"

struct CustomCalendar {
  bool ignoreStatutoryHolidays = false;
  /// The host's code for the days of the weekend.
  u32 weekend = 0;

  // Days, as the host numbers them.
  std::vector<i32> holidays;
  std::vector<i32> extraWorkdays;
};

class ICustomCalendars : public Service<BookService::Calendars> {
 public:
  /// In the order of adding; valid until one is added.
  virtual std::span<const CustomCalendar> All() const = 0;
  virtual void Add(CustomCalendar calendar) = 0;
};
