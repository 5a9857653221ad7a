/*
 * Turns calendar dates into day counts and back with integer arithmetic alone, and derives
 * weekdays and second counts from them. Parse checks the layout and hands the numbers to Make,
 * which checks the ranges and fills in the weekday. FromCivilSeconds goes the other way and needs
 * no such check, because it clamps its input first.
 */
#include "engine/platform/LocalDateTime.h"

#include <cstdio>

namespace vt {

namespace {

// Days from 1970-01-01 to the given civil date, proleptic Gregorian, using 400-year eras.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years are counted from March here, so the leap day falls at the end of a year and the month
  // lengths before it follow one formula.
  y -= m <= 2;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  // Days since 1 March: January is month 10, so 1 January gives (153 * 10 + 2) / 5 = 306.
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days; 719468 shifts the origin from 0000-03-01 to 1970-01-01.
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
  z += 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  // Takes the leap days out of doe before dividing, so the last day of a leap year does not spill
  // into the next year.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  d = int(doy - (153 * mp + 2) / 5 + 1);
  m = int(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2);
}

int WeekdayFromDays(int64_t days) {
  // 1970-01-01 was a Thursday (4).
  int64_t w = (days + 4) % 7;
  // days = -5 gives w = -1, which becomes 6, a Saturday.
  return int(w < 0 ? w + 7 : w);
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// Takes digits alone, so a sign or a space fails; out is then left untouched.
bool Digits(std::string_view s, size_t pos, size_t count, int& out) {
  if (pos + count > s.size()) return false;
  int v = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  return true;
}

}  // namespace

bool LocalDateTime::IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int LocalDateTime::DaysInMonth(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12) return 0;
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

std::optional<LocalDateTime> LocalDateTime::Make(int year, int month, int day, int hour, int minute,
                                                 int second) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return std::nullopt;
  LocalDateTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  t.weekday = WeekdayFromDays(DaysFromCivil(year, month, day));
  return t;
}

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view s) {
  // YYYY-MM-DDTHH:MM:SS, exactly 19 characters.
  if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':')
    return std::nullopt;
  int y, mo, d, h, mi, se;
  if (!Digits(s, 0, 4, y) || !Digits(s, 5, 2, mo) || !Digits(s, 8, 2, d) || !Digits(s, 11, 2, h) ||
      !Digits(s, 14, 2, mi) || !Digits(s, 17, 2, se))
    return std::nullopt;
  return Make(y, mo, d, h, mi, se);
}

int64_t LocalDateTime::civilSeconds() const {
  return DaysFromCivil(year, month, day) * 86400 + int64_t(hour) * 3600 + int64_t(minute) * 60 + second;
}

LocalDateTime LocalDateTime::FromCivilSeconds(int64_t seconds) {
  // Keep the year inside 1..9999 so every value stays printable and parseable.
  constexpr int64_t kMin = -62135596800LL;  // 0001-01-01T00:00:00
  constexpr int64_t kMax = 253402300799LL;  // 9999-12-31T23:59:59
  if (seconds < kMin) seconds = kMin;
  if (seconds > kMax) seconds = kMax;
  // Rounds down so that rest stays in 0..86399: second -1 is day -1 with rest 86399,
  // 1969-12-31T23:59:59.
  int64_t days = FloorDiv(seconds, 86400);
  int64_t rest = seconds - days * 86400;
  int64_t y;
  LocalDateTime t;
  CivilFromDays(days, y, t.month, t.day);
  t.year = int(y);
  t.hour = int(rest / 3600);
  t.minute = int(rest / 60 % 60);
  t.second = int(rest % 60);
  t.weekday = WeekdayFromDays(days);
  return t;
}

std::string LocalDateTime::ToString() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
  return buf;
}

}  // namespace vt
