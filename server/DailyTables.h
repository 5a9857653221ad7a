// The missions and challenges that the server hands out, one of each per UTC day, read from the data
// tables content/online/missions.json and challenges.json and checked when loaded. Owned by the
// GameServer; read-only once loaded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vt::server {

struct MissionEntry {
  std::string id;
  int token = 0;   // which mission token the run shows (the game's list of token models)
  int count = 0;   // tokens to collect
  int reward = 0;  // reward kind, 0 coins ... 6 scratch cards
  int amount = 0;
};

struct ChallengeEntry {
  std::string id;
  std::string word;  // capital letters, collected in order
  int reward = 0;
  int min = 0, max = 0;  // the amount is drawn from min (inclusive) to max (exclusive)
};

class DailyTables {
 public:
  // Loads and checks both tables under dir; every problem is one line in errors, and any makes the
  // result unusable (an empty table is a problem too).
  static DailyTables Load(const std::filesystem::path& dir, std::vector<std::string>& errors);

  // The records of a UTC day (days since 1970-01-01) as the game receives them:
  // "id;YYYY-MM-DD;token;count;reward;amount" and "id;YYYY-MM-DD;WORD;reward;min,max".
  std::string MissionOf(int64_t day) const;
  std::string ChallengeOf(int64_t day) const;

  const std::vector<MissionEntry>& missions() const { return missions_; }
  const std::vector<ChallengeEntry>& challenges() const { return challenges_; }

 private:
  std::vector<MissionEntry> missions_;
  std::vector<ChallengeEntry> challenges_;
};

}  // namespace vt::server
