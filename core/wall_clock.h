#pragma once
// Wall-clock and calendar readings for timing and the run header.

namespace quarl {

// Seconds since an arbitrary fixed origin, monotonic.
double WallClockSeconds();

struct CalendarTime {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The local date and time now.
CalendarTime LocalCalendarTime();

}  // namespace quarl
