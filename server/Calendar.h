// UTC weeks and days of the leaderboard: weeks start on Monday 00:00 UTC and are numbered from the
// first Monday of 1970. Pure functions of a Unix time; the server's clock supplies the time.
#pragma once

#include <cstdint>
#include <string>

namespace vt::server {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kSecondsPerWeek = 7 * kSecondsPerDay;

// The week that holds unixSeconds; weeks before 1970-01-05 are negative.
int64_t WeekNumber(int64_t unixSeconds);
// Seconds from unixSeconds to the start of the next week, 1 to a whole week.
int64_t SecondsLeftInWeek(int64_t unixSeconds);
// Unix time of the first second of a week.
int64_t WeekStart(int64_t week);
// Days since 1970-01-01 UTC.
int64_t DayNumber(int64_t unixSeconds);
// "YYYY-MM-DD" of a day number.
std::string DayText(int64_t day);

}  // namespace vt::server
