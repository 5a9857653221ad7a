// A local calendar date and wall-clock time, as the device shows it (no time zone attached).
// A plain value; Device hands them out, the game stores and compares them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

struct LocalDateTime {
  int year = 2000;
  int month = 1;    // 1..12
  int day = 1;      // 1..31
  int hour = 0;     // 0..23
  int minute = 0;   // 0..59
  int second = 0;   // 0..59
  int weekday = 6;  // 0 Sunday .. 6 Saturday; 2000-01-01 was a Saturday

  // "YYYY-MM-DDTHH:MM:SS" with a real calendar date (leap years checked); nullopt otherwise.
  static std::optional<LocalDateTime> Parse(std::string_view text);

  // Builds a date from its parts, or nullopt when a part is out of range.
  static std::optional<LocalDateTime> Make(int year, int month, int day, int hour = 0, int minute = 0,
                                           int second = 0);

  // Seconds since 1970-01-01T00:00:00 on the same wall clock, and back. Used for cooldowns
  // and for moving a pinned clock on; daylight-saving jumps are not modelled.
  int64_t civilSeconds() const;
  static LocalDateTime FromCivilSeconds(int64_t seconds);

  std::string ToString() const;  // "YYYY-MM-DDTHH:MM:SS"

  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);  // 0 for a month outside 1..12

  bool operator==(const LocalDateTime&) const = default;
};

}  // namespace vt
