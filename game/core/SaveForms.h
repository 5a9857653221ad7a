// The text forms of stored values (numbers, lists, thousandths, the start day, the win record)
// and the stored dates. Stateless routines; the save routines and the load use them.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/LocalDateTime.h"

namespace vt {

class Preferences;

class SaveForms {
 public:
  static constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();

  // Decimal digits only, no sign, within int32; nullopt for anything else ("", "12a", "-3").
  static std::optional<int32_t> ParseDigits(std::string_view text);

  // A stored count or setting: the number when text parses and lies in [lo, hi]. An empty text is
  // a missing value and quietly gives fallback; anything else that fails gives fallback and one
  // line on stderr naming the key.
  static int32_t LoadInt(std::string_view key, std::string_view text, int32_t fallback, int32_t lo = 0,
                         int32_t hi = kMaxInt);

  // Thousandths of a signed value: 1.234 <-> "1234", -2.5 <-> "-2500".
  static std::string ThousandthsText(float value);
  // The same checks as LoadInt, on the digits after an optional leading "-".
  static float LoadThousandths(std::string_view key, std::string_view text, float fallback);

  // Lists are joined with ";" and no trailing separator; splitting keeps every part, empty ones
  // too, and an empty text is an empty list.
  static std::string JoinList(const std::vector<std::string>& list);
  static std::vector<std::string> SplitList(std::string_view text);

  // Exactly `count` ";"-separated numbers, each in [lo, hi]; nullopt (and one line on stderr
  // unless text is empty) otherwise.
  static std::optional<std::vector<int32_t>> LoadIntList(std::string_view key, std::string_view text,
                                                         size_t count, int32_t lo = 0, int32_t hi = kMaxInt);

  // The start day as "day;month;year", decimal without padding.
  static std::string DayText(const LocalDateTime& day);
  // True when a stored start day names the same calendar day as today.
  static bool SameDay(std::string_view key, std::string_view stored, const LocalDateTime& today);

  // A date and time kept as six plain integers under prefix + "Year" ... "Second". Loading
  // takes each missing part from now; a set of parts that is no real date gives now.
  static LocalDateTime LoadOldDateTime(const Preferences& prefs, std::string_view prefix,
                                       const LocalDateTime& now);
  // Writes now's six parts and flushes; true once durable (see Preferences::Flush).
  static bool SaveNewDateTime(Preferences& prefs, std::string_view prefix, const LocalDateTime& now);

 private:
  static void Complain(std::string_view key, std::string_view text, const char* why);
};

}  // namespace vt
