// The game server's reply formats, read strictly: leaderboard rows, the weekly reward record, the
// mission and challenge of the day, "Done", the store address and the bundle version. Pure functions
// of the reply text; the online client uses them and keeps its state when one refuses a reply.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

struct LeaderboardRow {
  std::string name;
  std::string avatar;  // an http or https address, or "Null"
  int64_t best = 0;    // all-time best
  int64_t shown = 0;   // the list's own order column (weekly, Dogecoin or all-time)
  int64_t week = 0;
  int64_t secondsLeft = 0;
  std::string id;
  int64_t likes = 0;
  std::string country;  // two capitals or "Null"
};

struct ListReply {
  enum class Kind { rows, noData, broken } kind = Kind::broken;
  std::vector<LeaderboardRow> rows;  // best first, only for Kind::rows
  std::string why;                   // what was wrong with a broken reply
};

// "null" and the empty text mean no data. Anything else must be rows of nine ";"-separated fields
// with line feeds between them (a CR before a line feed is dropped); one malformed row, an HTML
// page or any control character refuses the whole reply.
ListReply ParseList(std::string_view body);

struct RewardRecord {
  std::string week;                  // the week that last ended
  std::array<std::string, 3> ids;    // row ids of its top three, "-1" for an empty place
  std::array<std::string, 3> flags;  // "0" not yet claimed, "1" claimed
  std::string myId;                  // the row the server holds for this device
};

// One row "week;id,id,id;f,f,f;myId": numbers (ids may be -1) and flags 0 or 1; null otherwise.
std::optional<RewardRecord> ParseRewardRecord(std::string_view body);

// The place (1 to 3) of myId among the ids whose flag is still "0", a later place winning; 0 when none.
int RewardPlace(const RewardRecord& record);

// The day's mission, "a;b;kind;count;reward;amount": six fields, the last four whole numbers
// (kind, count and reward at least 0, count and amount above 0). The record as it came, trimmed.
std::optional<std::string> ParseMission(std::string_view body);
// The day's challenge, "a;b;WORD;reward;min,max": five fields, a word of letters, a reward kind and
// a range with min below max.
std::optional<std::string> ParseChallenge(std::string_view body);

// "Done", with nothing around it but trailing line breaks.
bool IsDone(std::string_view body);

// The store address: one http or https address without spaces or control characters. An empty
// reply is empty (leave the address); anything else is null.
std::optional<std::string> ParseStoreAddress(std::string_view body);

// "version: N" gives N; anything else 0.
int64_t ParseBundleVersion(std::string_view body);

// The text with trailing line feeds, carriage returns and spaces removed.
std::string_view TrimEnd(std::string_view text);

}  // namespace vt
