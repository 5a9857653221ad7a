/*
 * Turns Unix seconds into week and day numbers, and day numbers into date text.
 */
#include "server/Calendar.h"

#include <cstdio>

namespace vt::server {
namespace {

// 1970-01-05, the first Monday after the epoch (a Thursday).
constexpr int64_t kFirstMonday = 4 * kSecondsPerDay;

// Integer division truncates toward zero, so a negative inexact quotient is lowered by one: -1
// over 7 gives -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

int64_t WeekNumber(int64_t unixSeconds) { return FloorDiv(unixSeconds - kFirstMonday, kSecondsPerWeek); }

int64_t SecondsLeftInWeek(int64_t unixSeconds) {
  return WeekStart(WeekNumber(unixSeconds) + 1) - unixSeconds;
}

int64_t WeekStart(int64_t week) { return kFirstMonday + week * kSecondsPerWeek; }

int64_t DayNumber(int64_t unixSeconds) { return FloorDiv(unixSeconds, kSecondsPerDay); }

std::string DayText(int64_t day) {
  // Civil date from a day count (proleptic Gregorian calendar).
  int64_t z = day + 719468;
  // Counting from 1 March of year 0 puts the leap day at the end of a year. Day 0 gives era 4, yoe
  // 369, doy 306 and mp 10: January 1, and the year step below turns 1969 into 1970.
  int64_t era = FloorDiv(z, 146097);
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = yoe + era * 400;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int64_t d = doy - (153 * mp + 2) / 5 + 1;
  int64_t m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2) ++y;
  char text[64];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", static_cast<long long>(y),
                static_cast<long long>(m), static_cast<long long>(d));
  return text;
}

}  // namespace vt::server
