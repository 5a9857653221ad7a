/*
 * Turns raw server text into checked values. The list, reward, mission and challenge parsers trim
 * the end of the reply, split it on separators into views of the caller's text, and test the
 * fields before anything is returned. A refusal yields an empty optional, or for a list the broken
 * kind with a reason, never a half-filled result. Results own their strings, so they outlive the
 * reply body, and no state is kept between calls.
 */
#include "game/online/OnlineReplies.h"

#include <cctype>

namespace vt {
namespace {

// Empty parts are kept, so n separators give n + 1 parts: "a;;b" gives "a", "" and "b", and an
// empty text gives one empty part. The exact field counts tested by the callers rely on this. The
// parts point into `text` and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char at) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t next = text.find(at, start);
    parts.push_back(
        text.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start));
    if (next == std::string_view::npos) return parts;
    start = next + 1;
  }
}

// A decimal integer, optionally negative, that fits comfortably in 64 bits.
std::optional<int64_t> Integer(std::string_view text) {
  bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  // Eighteen digits stay below 10^18, inside the int64_t range, so the loop cannot overflow. A
  // lone "-" is empty by now and is refused.
  if (text.empty() || text.size() > 18) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

// For fields that stay text but must read as a number of at least zero, such as row ids.
bool Count(std::string_view text) {
  auto v = Integer(text);
  return v && *v >= 0;
}

bool Printable(std::string_view text) {
  // Unsigned, because a signed char would make UTF-8 bytes negative and refuse them as control
  // characters; accented names must pass.
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

bool HttpAddress(std::string_view text) {
  size_t scheme = text.starts_with("http://") ? 7 : text.starts_with("https://") ? 8 : 0;
  if (scheme == 0 || text.size() == scheme) return false;
  for (unsigned char c : text)
    if (c <= 0x20 || c >= 0x7F) return false;
  return true;
}

bool LooksLikeMarkup(std::string_view body) {
  size_t first = body.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && body[first] == '<';
}

// Reads one line into a row, or sets `why` and returns null. The numbers are tested together
// before any is dereferenced.
std::optional<LeaderboardRow> Row(std::string_view line, std::string& why) {
  auto f = Split(line, ';');
  if (f.size() != 9) {
    why = "a row of " + std::to_string(f.size()) + " fields";
    return std::nullopt;
  }
  LeaderboardRow r;
  auto best = Integer(f[2]), shown = Integer(f[3]), week = Integer(f[4]), left = Integer(f[5]),
       likes = Integer(f[7]);
  if (!best || !shown || !week || !left || !likes || *likes < 0 || !Count(f[6])) {
    why = "a row with a field that is not a number";
    return std::nullopt;
  }
  // A "<" anywhere in the name refuses the row, and with it the whole list.
  if (f[0].empty() || f[0].find('<') != std::string_view::npos) {
    why = "a row with an empty or marked-up name";
    return std::nullopt;
  }
  if (f[1] != "Null" && !HttpAddress(f[1])) {
    why = "a row whose avatar is not an http address";
    return std::nullopt;
  }
  bool country = f[8] == "Null" || (f[8].size() == 2 && std::isupper((unsigned char)f[8][0]) &&
                                    std::isupper((unsigned char)f[8][1]));
  if (!country) {
    why = "a row with a bad country";
    return std::nullopt;
  }
  r.name = f[0];
  r.avatar = f[1];
  r.best = *best;
  r.shown = *shown;
  r.week = *week;
  r.secondsLeft = *left;
  r.id = f[6];
  r.likes = *likes;
  r.country = f[8];
  return r;
}

}  // namespace

std::string_view TrimEnd(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.remove_suffix(1);
  return text;
}

ListReply ParseList(std::string_view body) {
  ListReply out;
  std::string_view text = TrimEnd(body);
  if (text.empty() || text == "null") {
    out.kind = ListReply::Kind::noData;
    return out;
  }
  if (LooksLikeMarkup(text)) {
    out.why = "a page, not rows";
    return out;
  }
  // Blank lines are skipped. The CR has to go before Printable sees the line, since that would
  // refuse it as a control character.
  for (std::string_view line : Split(text, '\n')) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty()) continue;
    if (!Printable(line)) {
      out.why = "a control character inside a row";
      out.rows.clear();
      return out;
    }
    auto row = Row(line, out.why);
    if (!row) {
      // Rows already read are dropped, so a broken reply carries none; `kind` is still broken from
      // its default.
      out.rows.clear();
      return out;
    }
    out.rows.push_back(std::move(*row));
  }
  out.kind = ListReply::Kind::rows;
  return out;
}

std::optional<RewardRecord> ParseRewardRecord(std::string_view body) {
  std::string_view text = TrimEnd(body);
  // This also refuses a line feed inside the text, so only a single row can pass.
  if (!Printable(text)) return std::nullopt;
  auto f = Split(text, ';');
  if (f.size() != 4 || !Count(f[0]) || !Integer(f[3])) return std::nullopt;
  auto ids = Split(f[1], ','), flags = Split(f[2], ',');
  if (ids.size() != 3 || flags.size() != 3) return std::nullopt;
  RewardRecord r;
  r.week = f[0];
  r.myId = f[3];
  for (size_t k = 0; k < 3; ++k) {
    // "-1" needs its own test because Count refuses negatives.
    if (!(ids[k] == "-1" || Count(ids[k])) || !(flags[k] == "0" || flags[k] == "1")) return std::nullopt;
    r.ids[k] = ids[k];
    r.flags[k] = flags[k];
  }
  return r;
}

int RewardPlace(const RewardRecord& record) {
  int place = 0;
  // "-1" also marks an empty place, so without this test a device with no row could match one. For
  // ids "5,-1,9", flags "0,1,0" and myId "9" the loop gives 3.
  if (record.myId == "-1" || record.myId == "0") return 0;
  for (size_t k = 0; k < 3; ++k)
    if (record.ids[k] == record.myId && record.flags[k] == "0") place = int(k) + 1;
  return place;
}

// The numbers are parsed only to check them; the caller gets the text back and splits it again for
// its values. The first two fields are not checked.
std::optional<std::string> ParseMission(std::string_view body) {
  std::string_view text = TrimEnd(body);
  if (!Printable(text) || LooksLikeMarkup(text)) return std::nullopt;
  auto f = Split(text, ';');
  if (f.size() != 6) return std::nullopt;
  auto kind = Integer(f[2]), count = Integer(f[3]), reward = Integer(f[4]), amount = Integer(f[5]);
  if (!kind || !count || !reward || !amount || *kind < 0 || *count <= 0 || *reward < 0 || *amount <= 0)
    return std::nullopt;
  return std::string(text);
}

std::optional<std::string> ParseChallenge(std::string_view body) {
  std::string_view text = TrimEnd(body);
  if (!Printable(text) || LooksLikeMarkup(text)) return std::nullopt;
  auto f = Split(text, ';');
  if (f.size() != 5 || f[2].empty()) return std::nullopt;
  for (unsigned char c : f[2])
    if (!std::isalpha(c)) return std::nullopt;
  auto reward = Integer(f[3]);
  auto range = Split(f[4], ',');
  if (!reward || *reward < 0 || range.size() != 2) return std::nullopt;
  auto lo = Integer(range[0]), hi = Integer(range[1]);
  // The range must not be empty: "2,5" passes, "5,5" does not.
  if (!lo || !hi || *lo < 0 || *lo >= *hi) return std::nullopt;
  return std::string(text);
}

bool IsDone(std::string_view body) { return TrimEnd(body) == "Done"; }

std::optional<std::string> ParseStoreAddress(std::string_view body) {
  std::string_view text = TrimEnd(body);
  if (text.empty()) return std::string();
  if (!HttpAddress(text)) return std::nullopt;
  return std::string(text);
}

int64_t ParseBundleVersion(std::string_view body) {
  std::string_view text = TrimEnd(body);
  // TrimEnd strips the space from a bare "version: ", so it fails this prefix test and gives 0. In
  // "version: 12" the number starts at index 9.
  if (!text.starts_with("version: ")) return 0;
  auto v = Integer(text.substr(9));
  return v && *v >= 0 ? *v : 0;
}

}  // namespace vt
