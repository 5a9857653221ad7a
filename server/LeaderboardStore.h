// The server's records: one row per player (keyed by a keyed hash of the device id), likes, the
// current week and the kept top three of every week that ended. Written once over SqlConnection, so
// both engines behave alike. Owned by the GameServer; safe to call from its request threads.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/SqlConnection.h"

namespace vt::server {

struct ListRow {
  int64_t id = 0;
  std::string name, avatar, country;
  int64_t best = 0;   // all-time best
  int64_t shown = 0;  // the list's own order column
  int64_t likes = 0;
};

enum class ListOrder { kScore, kScoreWeek, kScoreDoge };

struct ListQuery {
  ListOrder order = ListOrder::kScoreWeek;
  std::optional<std::string> country;
  int64_t minScore = 0;
  std::optional<int64_t> maxScore;  // exclusive
  int64_t limit = 15;
};

struct ScorePost {
  std::string key;  // the keyed hash of the device id
  std::string name, avatar, country;
  int64_t best = 0;       // all-time best
  int64_t period = 0;     // the week's best (or its Dogecoin best)
  bool dogecoin = false;  // period is the Dogecoin score
  int64_t now = 0;
};

struct Plausibility {
  int64_t maxPointsPerSecond = 50000;
  int64_t maxRunSeconds = 3600;
};

struct RewardRecord {
  int64_t week = -1;
  std::array<int64_t, 3> ids{-1, -1, -1};
  std::array<int, 3> claimed{0, 0, 0};
  int64_t myId = 0;  // 0: the device has no row (row ids start at 1)
};

enum class PostResult { kDone, kImplausible };
enum class LikeResult { kDone, kNoSuchRow };
enum class ClaimResult { kDone, kNoSuchWeek, kNotWinner, kAlreadyClaimed };

class LeaderboardStore {
 public:
  using Opener = std::function<std::unique_ptr<SqlConnection>()>;

  // Opens `connections` connections (at least one) and sets up the schema; `week` is the current week,
  // stored when the database is new. Throws SqlError.
  LeaderboardStore(Opener open, size_t connections, int64_t week);
  ~LeaderboardStore();

  // Closes every stored week before `week` in one transaction: its top three by weekly score are kept
  // with open claims, and the weekly and Dogecoin scores start again from zero. Several processes may
  // race here; one closes the week, the others see it closed.
  void Rollover(int64_t week);

  PostResult Post(const ScorePost& post, const Plausibility& limits);
  std::vector<ListRow> List(const ListQuery& query);
  // A voter likes a row at most once; an unlike takes back only the voter's own like.
  LikeResult Like(int64_t rowId, const std::string& voter, bool add);
  // The top three of the last week that ended, or week - 1 with empty places when none is kept.
  RewardRecord Reward(const std::string& key, int64_t currentWeek);
  // Marks claimed the places of `week` that the key's row won and the client asks for.
  ClaimResult Claim(int64_t week, const std::string& key, const std::array<bool, 3>& places);
  // The engine's check, and the rules every row keeps.
  bool IntegrityOk();

 private:
  class Lease;
  std::unique_ptr<SqlConnection> Take();
  void Give(std::unique_ptr<SqlConnection> db);
  void CreateSchema(SqlConnection& db, int64_t week);
  // Held through a write transaction when the engine takes one writer at a time.
  std::unique_lock<std::mutex> WriterTurn(SqlConnection& db);

  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<std::unique_ptr<SqlConnection>> idle_;
  std::mutex writers_;
};

}  // namespace vt::server
