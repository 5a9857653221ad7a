/*
 * Keeps players, likes, weekly winners and their claims in an SQL database, behind a fixed pool of
 * connections. A public call borrows one connection through a Lease; a call that writes then takes
 * its WriterTurn, opens a transaction and commits at the end. Refusing returns leave before
 * Commit, having written nothing. Locals are destroyed in reverse, so the transaction ends first,
 * then the writer's turn, and the connection goes back last.
 */
#include "server/LeaderboardStore.h"

#include <algorithm>

namespace vt::server {
namespace {

// Database values arrive as text; an empty one counts as 0.
int64_t ToInt(const std::string& text) { return text.empty() ? 0 : std::stoll(text); }

// A column name cannot be bound as a parameter, so it comes from these literals and not from the
// request.
const char* OrderColumn(ListOrder order) {
  switch (order) {
    case ListOrder::kScore:
      return "score";
    case ListOrder::kScoreWeek:
      return "score_week";
    case ListOrder::kScoreDoge:
      return "score_doge";
  }
  return "score_week";
}

}  // namespace

// A connection borrowed from the pool for one call.
class LeaderboardStore::Lease {
 public:
  // May block in Take until a connection is free. A call must hold one lease at a time: with a
  // pool of one, a second would wait for itself.
  explicit Lease(LeaderboardStore& store) : store_(store), db_(store.Take()) {}
  // Runs on early returns and exceptions too, so the pool does not shrink.
  ~Lease() { store_.Give(std::move(db_)); }
  SqlConnection& operator*() { return *db_; }
  SqlConnection* operator->() { return db_.get(); }

 private:
  LeaderboardStore& store_;
  std::unique_ptr<SqlConnection> db_;
};

LeaderboardStore::LeaderboardStore(Opener open, size_t connections, int64_t week) {
  // With no connection at all, front() below would have nothing to use and Take would wait for
  // ever.
  connections = std::max<size_t>(connections, 1);
  for (size_t i = 0; i < connections; ++i) idle_.push_back(open());
  // No other thread knows the store yet, so the connection is used without a lease.
  CreateSchema(*idle_.front(), week);
}

LeaderboardStore::~LeaderboardStore() = default;

std::unique_ptr<SqlConnection> LeaderboardStore::Take() {
  std::unique_lock lock(mutex_);
  freed_.wait(lock, [&] { return !idle_.empty(); });
  auto db = std::move(idle_.back());
  idle_.pop_back();
  return db;
}

void LeaderboardStore::Give(std::unique_ptr<SqlConnection> db) {
  {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(db));
  }
  // Notifies after the lock is released, so the woken thread can take the mutex at once.
  freed_.notify_one();
}

// Gives a held lock on writers_ when the database takes one writer at a time, else an empty lock
// that blocks nobody. Callers take their Lease first, so the thread holding writers_ has its
// connection already and cannot be stuck in Take.
std::unique_lock<std::mutex> LeaderboardStore::WriterTurn(SqlConnection& db) {
  return db.OneWriterAtATime() ? std::unique_lock(writers_) : std::unique_lock<std::mutex>();
}

void LeaderboardStore::CreateSchema(SqlConnection& db, int64_t week) {
  SqlTransaction tx(db);
  db.LockSchema();
  db.Run("CREATE TABLE IF NOT EXISTS players (id " + std::string(db.IdColumn()) +
         ", key TEXT NOT NULL UNIQUE, name TEXT NOT NULL, avatar TEXT NOT NULL, country TEXT NOT NULL,"
         " score BIGINT NOT NULL CHECK (score >= 0), score_week BIGINT NOT NULL CHECK (score_week >= 0),"
         " score_doge BIGINT NOT NULL CHECK (score_doge >= 0), likes BIGINT NOT NULL DEFAULT 0"
         " CHECK (likes >= 0), posted_at BIGINT NOT NULL)");
  // The indexes follow the sort of List and Rollover: score descending, then id.
  db.Run("CREATE INDEX IF NOT EXISTS players_week ON players (score_week DESC, id)");
  db.Run("CREATE INDEX IF NOT EXISTS players_doge ON players (score_doge DESC, id)");
  db.Run("CREATE INDEX IF NOT EXISTS players_score ON players (score DESC, id)");
  db.Run("CREATE INDEX IF NOT EXISTS players_country ON players (country, score_week DESC, id)");
  // The primary key allows one like for a voter and player; Like depends on the conflict it
  // raises.
  db.Run(
      "CREATE TABLE IF NOT EXISTS likes (voter TEXT NOT NULL, player BIGINT NOT NULL,"
      " PRIMARY KEY (voter, player))");
  db.Run("CREATE TABLE IF NOT EXISTS weeks (one INTEGER PRIMARY KEY CHECK (one = 1), week BIGINT NOT NULL)");
  db.Run(
      "CREATE TABLE IF NOT EXISTS rewards (week BIGINT PRIMARY KEY, id1 BIGINT NOT NULL, id2 BIGINT NOT NULL,"
      " id3 BIGINT NOT NULL, claimed1 INTEGER NOT NULL, claimed2 INTEGER NOT NULL,"
      " claimed3 INTEGER NOT NULL)");
  // An existing week is kept. After a restart in a later week the old number is still there, which
  // tells Rollover that a week has to be closed.
  db.Run("INSERT INTO weeks (one, week) VALUES (1, $1) ON CONFLICT (one) DO NOTHING", {week});
  tx.Commit();
}

// Closes the stored week: records its top three, resets the period scores and stores the new week,
// in one transaction. If the server was idle from week 100 to 103, one rewards row is written, for
// 100.
void LeaderboardStore::Rollover(int64_t week) {
  Lease db(*this);
  auto turn = WriterTurn(*db);
  SqlTransaction tx(*db);
  auto stored = db->Run("SELECT week FROM weeks WHERE one = 1" + std::string(db->ForUpdate()));
  // A missing row counts as the current week, so nothing is closed.
  int64_t ended = stored.rows.empty() ? week : ToInt(stored.rows[0][0]);
  if (ended >= week) return;  // closed already, here or by another process
  // Equal scores go to the lower id. This must run before the reset below clears score_week.
  auto top = db->Run("SELECT id FROM players WHERE score_week > 0 ORDER BY score_week DESC, id LIMIT 3");
  // -1 marks a place without a winner: two scoring players give, say, {7, 3, -1}.
  std::array<int64_t, 3> ids{-1, -1, -1};
  for (size_t i = 0; i < top.rows.size() && i < 3; ++i) ids[i] = ToInt(top.rows[i][0]);
  db->Run(
      "INSERT INTO rewards (week, id1, id2, id3, claimed1, claimed2, claimed3) VALUES ($1, $2, $3, $4, 0, 0, "
      "0)"
      " ON CONFLICT (week) DO NOTHING",
      {ended, ids[0], ids[1], ids[2]});
  // The overall best in score is left alone, and rows already at 0 are not rewritten.
  db->Run("UPDATE players SET score_week = 0, score_doge = 0 WHERE score_week <> 0 OR score_doge <> 0");
  db->Run("UPDATE weeks SET week = $1 WHERE one = 1", {week});
  tx.Commit();
}

// Stores a score post if its gains are plausible for the time since the player's last post. A
// player without a row is held to the cap of one full run.
PostResult LeaderboardStore::Post(const ScorePost& post, const Plausibility& limits) {
  Lease db(*this);
  auto turn = WriterTurn(*db);
  SqlTransaction tx(*db);
  auto old = db->Run("SELECT score, score_week, score_doge, posted_at FROM players WHERE key = $1" +
                         std::string(db->ForUpdate()),
                     {post.key});
  // A new best is one run's score: that run fitted between this post and the one before it.
  int64_t cap = limits.maxPointsPerSecond * limits.maxRunSeconds;
  int64_t oldBest = 0, oldPeriod = 0;
  if (!old.rows.empty()) {
    const auto& row = old.rows[0];
    oldBest = ToInt(row[0]);
    oldPeriod = ToInt(row[post.dogecoin ? 2 : 1]);
    int64_t elapsed = std::max<int64_t>(post.now - ToInt(row[3]), 0);
    // With 50 points a second and runs of 3600 seconds the cap is 180000; a post 60 seconds after
    // the last one is held to 50 * 60 = 3000. At least one second is counted, also when the clock
    // has gone back.
    cap = std::min(cap, limits.maxPointsPerSecond * std::max<int64_t>(elapsed, 1));
  }
  // A score is tested when it beats the stored one. With 5000 stored and a cap of 3000, sending
  // 5000 again passes and 5001 is refused.
  if ((post.best > oldBest && post.best > cap) || (post.period > oldPeriod && post.period > cap))
    return PostResult::kImplausible;
  const char* period = post.dogecoin ? "score_doge" : "score_week";
  std::string p(period);
  // Inserts or updates in one statement, as another first post with the same key may get in after
  // the SELECT found no row. On an update the scores can rise but not fall, the other period
  // column is untouched, and posted_at moves even without a new best.
  db->Run(
      "INSERT INTO players (key, name, avatar, country, score, score_week, score_doge, posted_at)"
      " VALUES ($1, $2, $3, $4, $5, " +
          std::string(post.dogecoin ? "0, $6" : "$6, 0") +
          ", $7) ON CONFLICT (key) DO UPDATE SET name = excluded.name, avatar = excluded.avatar,"
          " country = excluded.country,"
          " score = CASE WHEN excluded.score > players.score THEN excluded.score ELSE players.score END, " +
          p + " = CASE WHEN excluded." + p + " > players." + p + " THEN excluded." + p + " ELSE players." +
          p + " END, posted_at = excluded.posted_at",
      {post.key, post.name, post.avatar, post.country, post.best, post.period, post.now});
  tx.Commit();
  return PostResult::kDone;
}

std::vector<ListRow> LeaderboardStore::List(const ListQuery& query) {
  std::string column = OrderColumn(query.order);
  std::string sql = "SELECT id, name, avatar, country, score, " + column + ", likes FROM players WHERE ";
  // Every filter is always there and bound: the whole score range and "" (any country) match every row.
  std::vector<SqlValue> values{query.minScore, query.maxScore.value_or(INT64_MAX),
                               query.country.value_or(std::string()), query.limit};
  // The lower bound is included and the upper is not: 100 and 500 select 100 to 499.
  sql += "score >= $1 AND score < $2 AND ($3 = '' OR country = $3)";
  if (query.order != ListOrder::kScore) sql += " AND " + column + " > 0";  // posted this week
  // The id settles equal scores, so the order is the same from call to call.
  sql += " ORDER BY " + column + " DESC, id LIMIT $4";
  Lease db(*this);
  auto result = db->Run(sql, values);
  std::vector<ListRow> rows;
  rows.reserve(result.rows.size());
  for (const auto& r : result.rows)
    rows.push_back({ToInt(r[0]), r[1], r[2], r[3], ToInt(r[4]), ToInt(r[5]), ToInt(r[6])});
  return rows;
}

LikeResult LeaderboardStore::Like(int64_t rowId, const std::string& voter, bool add) {
  Lease db(*this);
  auto turn = WriterTurn(*db);
  SqlTransaction tx(*db);
  // Reads the row to learn that the player exists and, with ForUpdate(), to hold it while the like
  // and the counter change.
  auto row = db->Run("SELECT likes FROM players WHERE id = $1" + std::string(db->ForUpdate()), {rowId});
  if (row.rows.empty()) return LikeResult::kNoSuchRow;
  if (add) {
    auto added =
        db->Run("INSERT INTO likes (voter, player) VALUES ($1, $2) ON CONFLICT (voter, player) DO NOTHING",
                {voter, rowId});
    // The counter moves only if a like row was really added, so a repeated "add" leaves it as it
    // is; removal below works the same way.
    if (added.changed == 1) db->Run("UPDATE players SET likes = likes + 1 WHERE id = $1", {rowId});
  } else {
    auto removed = db->Run("DELETE FROM likes WHERE voter = $1 AND player = $2", {voter, rowId});
    if (removed.changed == 1)
      db->Run("UPDATE players SET likes = CASE WHEN likes > 0 THEN likes - 1 ELSE 0 END WHERE id = $1",
              {rowId});
  }
  tx.Commit();
  return LikeResult::kDone;
}

RewardRecord LeaderboardStore::Reward(const std::string& key, int64_t currentWeek) {
  Lease db(*this);
  RewardRecord record;
  // Stands when no week has been closed yet; otherwise the newest rewards row replaces it, which
  // can be older than last week.
  record.week = currentWeek - 1;
  auto kept = db->Run(
      "SELECT week, id1, id2, id3, claimed1, claimed2, claimed3 FROM rewards ORDER BY week DESC LIMIT 1");
  if (!kept.rows.empty()) {
    const auto& r = kept.rows[0];
    record.week = ToInt(r[0]);
    for (int i = 0; i < 3; ++i) {
      record.ids[i] = ToInt(r[1 + i]);
      record.claimed[i] = static_cast<int>(ToInt(r[4 + i]));
    }
  }
  auto mine = db->Run("SELECT id FROM players WHERE key = $1", {key});
  // A device without a row is no error: myId keeps its default.
  if (!mine.rows.empty()) record.myId = ToInt(mine.rows[0][0]);
  return record;
}

// Marks the caller's places in a closed week as claimed. The rewards row is read with ForUpdate(),
// so that two claims at once do not both find a flag at 0.
ClaimResult LeaderboardStore::Claim(int64_t week, const std::string& key, const std::array<bool, 3>& places) {
  Lease db(*this);
  auto turn = WriterTurn(*db);
  SqlTransaction tx(*db);
  auto kept = db->Run("SELECT id1, id2, id3, claimed1, claimed2, claimed3 FROM rewards WHERE week = $1" +
                          std::string(db->ForUpdate()),
                      {week});
  if (kept.rows.empty()) return ClaimResult::kNoSuchWeek;
  auto mine = db->Run("SELECT id FROM players WHERE key = $1", {key});
  if (mine.rows.empty()) return ClaimResult::kNotWinner;
  int64_t myId = ToInt(mine.rows[0][0]);
  bool won = false, claimedNow = false;
  static const char* kColumns[] = {"claimed1", "claimed2", "claimed3"};
  for (int i = 0; i < 3; ++i) {
    // Columns 0 to 2 hold the ids and 3 to 5 the flags. With ids {7, 3, -1}, player 3 asking for
    // the first two places gets the second alone.
    if (!places[i] || ToInt(kept.rows[0][i]) != myId) continue;
    won = true;
    if (kept.rows[0][3 + i] != "0") continue;
    db->Run(std::string("UPDATE rewards SET ") + kColumns[i] + " = 1 WHERE week = $1", {week});
    claimedNow = true;
  }
  // Tested first, so a caller who won nothing is told so and not that the place was claimed.
  if (!won) return ClaimResult::kNotWinner;
  if (!claimedNow) return ClaimResult::kAlreadyClaimed;
  tx.Commit();
  return ClaimResult::kDone;
}

// Runs the connection's own check, then adds up negative values, surplus weeks rows and likes
// without a player. A consistent database gives 0 + (1 - 1) + 0 = 0.
bool LeaderboardStore::IntegrityOk() {
  Lease db(*this);
  if (!db->IntegrityOk()) return false;
  auto broken = db->Run(
      "SELECT (SELECT count(*) FROM players WHERE likes < 0 OR score < 0 OR score_week < 0 OR score_doge < 0)"
      " + (SELECT count(*) FROM weeks) - 1"
      " + (SELECT count(*) FROM likes WHERE player NOT IN (SELECT id FROM players))");
  return broken.rows.size() == 1 && broken.rows[0][0] == "0";
}

}  // namespace vt::server
