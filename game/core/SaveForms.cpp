/*
 * Turns numbers, lists and dates into stored text and back, giving the caller's default or nothing
 * when a stored value fails its checks. ParseDigits is the strict base: LoadInt, LoadThousandths
 * and LoadIntList add their sign, range and count rules to it, and SameDay rests on LoadIntList.
 * An empty text passes quietly as a missing value, while a malformed one is reported through
 * Complain. The date pair works on six integer preferences instead of one text.
 */
#include "game/core/SaveForms.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/Numbers.h"
#include "engine/platform/Preferences.h"

namespace vt {

namespace {

// Paired by index with the arrays in LoadOldDateTime and SaveNewDateTime, so the order must match
// theirs. The names are part of the stored keys: renaming one loses that part of dates already
// saved.
constexpr const char* kDateParts[6] = {"Year", "Month", "Day", "Hour", "Minute", "Second"};

std::string PartKey(std::string_view prefix, const char* part) {
  std::string k(prefix);
  k += part;
  return k;
}

}  // namespace

void SaveForms::Complain(std::string_view key, std::string_view text, const char* why) {
  // A hand-edited store can hold anything: show only the start of it.
  constexpr size_t kShown = 24;
  // A string_view need not end in a null, so key and text are printed with explicit lengths.
  std::fprintf(stderr, "voltrush: stored %.*s \"%.*s%s\" %s; using the default\n", int(key.size()),
               key.data(), int(std::min(text.size(), kShown)), text.data(), text.size() > kShown ? "..." : "",
               why);
}

std::optional<int32_t> SaveForms::ParseDigits(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
    // Checked after each digit, so v is at most kMaxInt before the next multiplication and the
    // 64-bit sum cannot overflow however long the text is. "2147483648" fails on its last digit;
    // "007" passes as 7.
    if (v > kMaxInt) return std::nullopt;
  }
  return int32_t(v);
}

int32_t SaveForms::LoadInt(std::string_view key, std::string_view text, int32_t fallback, int32_t lo,
                           int32_t hi) {
  if (text.empty()) return fallback;
  std::optional<int32_t> v = ParseDigits(text);
  if (!v) {
    Complain(key, text, "is not a number");
    return fallback;
  }
  // Only the stored number is held to the range; fallback is returned as given, even outside it.
  if (*v < lo || *v > hi) {
    Complain(key, text, "is out of range");
    return fallback;
  }
  return *v;
}

std::string SaveForms::ThousandthsText(float value) {
  // Rounding matters: 1.234 as a float is slightly less, about 1233.99997 after scaling, and
  // cutting it off would store 1233.
  return std::to_string(RoundToInt(double(value) * 1000.0));
}

float SaveForms::LoadThousandths(std::string_view key, std::string_view text, float fallback) {
  if (text.empty()) return fallback;
  const bool negative = text.front() == '-';
  // Just one "-" is taken off, so "-" alone and "--5" are rejected. "-2500" parses as 2500,
  // becomes 2.5 and gets its sign back at the end.
  std::optional<int32_t> v = ParseDigits(negative ? text.substr(1) : text);
  if (!v) {
    Complain(key, text, "is not a number");
    return fallback;
  }
  float value = float(double(*v) / 1000.0);
  return negative ? -value : value;
}

// Nothing escapes the separator, so an item must not contain ";" or it comes back as two.
std::string SaveForms::JoinList(const std::vector<std::string>& list) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0) out += ';';
    out += list[i];
  }
  return out;
}

std::vector<std::string> SaveForms::SplitList(std::string_view text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  size_t start = 0;
  while (true) {
    // "a;;b" is cut at 1 and 2 and gives "a", "" and "b"; a trailing ";" gives a last empty part.
    size_t cut = text.find(';', start);
    out.emplace_back(
        text.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start));
    if (cut == std::string_view::npos) return out;
    start = cut + 1;
  }
}

std::optional<std::vector<int32_t>> SaveForms::LoadIntList(std::string_view key, std::string_view text,
                                                           size_t count, int32_t lo, int32_t hi) {
  if (text.empty()) return std::nullopt;
  std::vector<std::string> parts = SplitList(text);
  if (parts.size() != count) {
    Complain(key, text, "has the wrong number of parts");
    return std::nullopt;
  }
  std::vector<int32_t> out;
  out.reserve(count);
  // All or nothing: one bad part, an empty one included, rejects the whole list.
  for (const std::string& p : parts) {
    std::optional<int32_t> v = ParseDigits(p);
    if (!v || *v < lo || *v > hi) {
      Complain(key, text, v ? "is out of range" : "is not a list of numbers");
      return std::nullopt;
    }
    out.push_back(*v);
  }
  return out;
}

std::string SaveForms::DayText(const LocalDateTime& day) {
  return std::to_string(day.day) + ";" + std::to_string(day.month) + ";" + std::to_string(day.year);
}

bool SaveForms::SameDay(std::string_view key, std::string_view stored, const LocalDateTime& today) {
  std::optional<std::vector<int32_t>> parts = LoadIntList(key, stored, 3);
  // The indices follow the order DayText writes. A missing or malformed day counts as a different
  // day.
  return parts && (*parts)[0] == today.day && (*parts)[1] == today.month && (*parts)[2] == today.year;
}

LocalDateTime SaveForms::LoadOldDateTime(const Preferences& prefs, std::string_view prefix,
                                         const LocalDateTime& now) {
  const int nowParts[6] = {now.year, now.month, now.day, now.hour, now.minute, now.second};
  int parts[6];
  // Stored and current parts can mix: a stored day 31 with its month missing, read in a 30-day
  // month, makes no real date, and the whole result becomes now.
  for (int i = 0; i < 6; ++i) parts[i] = prefs.GetInt(PartKey(prefix, kDateParts[i]), nowParts[i]);
  std::optional<LocalDateTime> t =
      LocalDateTime::Make(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]);
  if (t) return *t;
  std::string shown = std::to_string(parts[0]) + "-" + std::to_string(parts[1]) + "-" +
                      std::to_string(parts[2]) + " " + std::to_string(parts[3]) + ":" +
                      std::to_string(parts[4]) + ":" + std::to_string(parts[5]);
  Complain(PartKey(prefix, "*"), shown, "is no real date");
  return now;
}

bool SaveForms::SaveNewDateTime(Preferences& prefs, std::string_view prefix, const LocalDateTime& now) {
  const int parts[6] = {now.year, now.month, now.day, now.hour, now.minute, now.second};
  for (int i = 0; i < 6; ++i) prefs.SetInt(PartKey(prefix, kDateParts[i]), parts[i]);
  return prefs.Flush();
}

}  // namespace vt
