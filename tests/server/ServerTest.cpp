// The server through real HTTP on loopback, over a fresh database of each engine.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <atomic>
#include <fstream>
#include <memory>

#include "PostgresCluster.h"
#include "ServerTestText.h"
#include "server/Calendar.h"
#include "server/GameServer.h"
#include "server/PostgresConnection.h"
#include "tests/platform/ScratchDir.h"

namespace vt::server {
namespace {

// The helpers below put this before each path they are given.
const std::string kBase = "/Quillomat/Kestrune/";
// Monday 2025-12-29 00:00 UTC, the first second of a week.
constexpr int64_t kMonday = 1766966400;

// Status 0 means that no HTTP answer came at all, so it fails a check for any real status.
struct Reply {
  int status = 0;
  std::string body;
};

// Lists end with a line break, so the empty piece after it is dropped. The reply "null" gets no
// special treatment: it comes back as one row with the single field "null", which callers must
// rule out by row size or by comparing the body.
std::vector<std::vector<std::string>> Rows(const std::string& reply) {
  std::vector<std::vector<std::string>> rows;
  for (const auto& line : Split(reply, '\n'))
    if (!line.empty()) rows.push_back(Split(line, ';'));
  return rows;
}

// Percent-encodes everything but letters, digits and three marks, byte by byte: a space becomes
// %20, a semicolon %3B. The loop variable is unsigned because isalnum is undefined for negative
// values, which bytes above 0x7F would be as signed char.
std::string Encode(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
      out += static_cast<char>(c);
    } else {
      // Room for the percent sign, two digits and the closing zero.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

using Fields = std::vector<std::pair<std::string, std::string>>;

// Keeps the order of the fields and any repeats: {a, 1}, {b, x y} becomes a=1&b=x%20y. A
// deliberately broken body must be written by hand, because this would escape it into a valid one.
std::string Body(const Fields& fields) {
  std::string body;
  for (const auto& [k, v] : fields) body += (body.empty() ? "" : "&") + Encode(k) + "=" + Encode(v);
  return body;
}

// One PostgreSQL server for every test of this process; each test gets a database of its own.
PostgresCluster* SharedCluster() {
  // Started on the first call and stopped by its destructor when the process exits. The pointer
  // stays null when PostgreSQL is not installed. A cluster that failed to start is kept too, so
  // later tests do not try again; SetUp tells the two apart through started().
  static std::unique_ptr<PostgresCluster> cluster;
  if (!cluster && !PostgresCluster::FindBinaries().empty()) cluster = std::make_unique<PostgresCluster>();
  return cluster.get();
}

// Runs each test once per engine, with a database of its own, a server on a free port, and a clock
// that stands still until the test moves now_. The helpers send real HTTP requests to the server
// started last unless they are given a port.
class ServerTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "postgresql") {
      if (PostgresCluster::FindBinaries().empty())
        GTEST_SKIP()
            << "PostgreSQL is not installed (scripts/setup.sh installs it); its half of the suite is skipped";
      PostgresCluster* cluster = SharedCluster();
      // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
      // server.
      ASSERT_TRUE(cluster->started()) << cluster->log();
      // A database of its own for every test, even when one process runs them all.
      static int made = 0;
      std::string name = "test" + std::to_string(++made);
      // CREATE DATABASE needs a connection to a database that exists already, hence "postgres".
      // The temporary connection is gone at the end of this statement.
      PostgresConnection(cluster->Address("postgres")).Run("CREATE DATABASE " + name);
      database_ = cluster->Address(name);
    } else {
      database_ = "sqlite:" + (dir_ / "server.db").string();
    }
    // Thursday 00:00 UTC, so exactly four days of the week are left, and a test can move the clock
    // without crossing into the next week by accident.
    now_ = kMonday + 3 * kSecondsPerDay;
    server_ = Start();
  }

  // Fills in what the tests share and overwrites those fields in config; others, such as
  // storeAddress and bundleVersion, keep the caller's values. It also sets port_, so later
  // requests go to the new server.
  std::unique_ptr<GameServer> Start(ServerConfig config = {}) {
    config.database = database_;
    config.hashSecret = "0123456789abcdef-test-secret";
    config.tablesDir = std::filesystem::path(VT_CONTENT_DIR) / "online";
    config.threads = 4;
    // The server reads the fixture's now_ through this, so a change to it shows in the next
    // request without a restart. It also means that a server must not outlive the fixture.
    config.clock = [this] { return now_.load(); };
    auto server = std::make_unique<GameServer>(std::move(config));
    // Port 0 asks for any free port; Bind returns the one obtained, so it is known before the
    // server starts.
    port_ = server->Bind("127.0.0.1", 0);
    EXPECT_GT(port_, 0);
    server->Start();
    return server;
  }

  Reply Post(const std::string& path, const Fields& fields) { return PostRaw(path, Body(fields)); }
  // Sends the body as it stands, which the tests of malformed input need. Port 0 stands for the
  // server started last.
  Reply PostRaw(const std::string& path, const std::string& body, int port = 0) {
    httplib::Client client("127.0.0.1", port ? port : port_);
    // Bounds the wait, so a stuck server shows as status 0 instead of a hanging test.
    client.set_read_timeout(10, 0);
    auto res = client.Post((kBase + path).c_str(), body, "application/x-www-form-urlencoded");
    if (!res) return {};
    return {res->status, res->body};
  }
  Reply Get(const std::string& path) {
    httplib::Client client("127.0.0.1", port_);
    auto res = client.Get((kBase + path).c_str());
    if (!res) return {};
    return {res->status, res->body};
  }

  // score is the all-time value and week the weekly one; the server keeps a best of each
  // separately.
  Reply PostScore(const std::string& device, const std::string& name, int64_t score, int64_t week,
                  const std::string& country = "DE", int port = 0) {
    return PostRaw("PostScoreQV.php",
                   Body({{"table", "useCorvalin"},
                         {"idUser", device},
                         {"name", name},
                         {"avatar", "Null"},
                         {"score", std::to_string(score)},
                         {"scoreWeek", std::to_string(week)},
                         {"country", country},
                         {"win", "0"},
                         {"lose", "0"},
                         {"fail", "0"}}),
                   port);
  }
  // The list of the current week, ordered by weekly score; its body is "null" when nobody has
  // scored in that week.
  Reply World(int limit = 15, int port = 0) {
    return PostRaw("GetScoreQV.php",
                   Body({{"table", "useCorvalin"}, {"limit", std::to_string(limit)}, {"order", "ScoreWeek"}}),
                   port);
  }
  Reply Reward(const std::string& device) {
    return Post("GetToperQV.php", {{"table", "WeeklyReward"}, {"myID", device}});
  }
  // Leaves myID out when device is empty. Such a vote counts as a voter of its own, apart from the
  // named devices.
  Reply Like(const std::string& id, const std::string& how, const std::string& device = "") {
    Fields f{{"table", "useCorvalin"}, {"id", id}, {"like", how}};
    if (!device.empty()) f.push_back({"myID", device});
    return Post("PostLikeQV.php", f);
  }
  // Finds the id in the weekly list, so it works only for a player who has scored in the current
  // week, and gives "" otherwise. The size check skips the one-field row made from a "null" reply.
  std::string RowId(const std::string& name) {
    for (const auto& row : Rows(World(100).body))
      if (row.size() == 9 && row[0] == name) return row[6];
    return "";
  }
  // Field 7 of the same rows is the like count, kept as text; "" means that the player is not
  // listed.
  std::string LikesOf(const std::string& name) {
    for (const auto& row : Rows(World(100).body))
      if (row.size() == 9 && row[0] == name) return row[7];
    return "";
  }

  // Every rule of the stored rows holds; for SQLite also the file's own check.
  void ExpectIntact() {
    EXPECT_TRUE(server_->store().IntegrityOk());
    if (GetParam() != "sqlite") return;
    sqlite3* db = nullptr;
    // Opens the file beside the running server. A failed ASSERT leaves only this helper, not the
    // test that called it.
    ASSERT_EQ(sqlite3_open((dir_ / "server.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // SQLite answers with the single row "ok" when it finds nothing wrong, and with descriptions
    // of the problems otherwise.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
  }

  // Members are destroyed in reverse order, so the server goes before the clock it reads and the
  // directory that holds its database.
  ScratchDir dir_;
  std::string database_;
  // Atomic because the test writes it while the server's threads may read it.
  std::atomic<int64_t> now_{0};
  std::unique_ptr<GameServer> server_;
  int port_ = 0;
};

TEST_P(ServerTest, ListsAnswerInTheRowFormat) {
  EXPECT_EQ(World().body, "null");  // no data yet
  ASSERT_EQ(PostScore("dev-a", "Ann", 5000, 3000).body, "Done");
  ASSERT_EQ(PostScore("dev-b", "Bob", 2000000, 2000, "JP").body, "Done");
  ASSERT_EQ(PostScore("dev-c", "Cid", 700, 700, "Null").body, "Done");
  // A later, lower post keeps the bests.
  ASSERT_EQ(PostScore("dev-a", "Ann", 100, 100).body, "Done");

  auto world = World();
  EXPECT_EQ(world.status, 200);
  auto rows = Rows(world.body);
  ASSERT_EQ(rows.size(), 3u);
  // The clock stands at Thursday 00:00, so the time left is exactly 4 * 86400 = 345600 seconds.
  const std::string week = std::to_string(WeekNumber(now_)), left = std::to_string(4 * kSecondsPerDay);
  // Ann leads with 3000 for the week, although Bob's all-time 2000000 is far higher. The id in
  // field 6 is chosen by the store, so the expected row borrows it from the reply; the other eight
  // fields are fixed.
  EXPECT_EQ(rows[0],
            (std::vector<std::string>{"Ann", "Null", "5000", "3000", week, left, rows[0][6], "0", "DE"}));
  EXPECT_EQ(rows[1][0], "Bob");
  EXPECT_EQ(rows[1][8], "JP");
  EXPECT_EQ(rows[2][0], "Cid");
  EXPECT_NE(rows[0][6], rows[1][6]);
  // The last row ends with a line break as well.
  EXPECT_EQ(world.body.back(), '\n');
  EXPECT_EQ(Rows(World(2).body).size(), 2u);

  auto country = Post("GetScoreCountryQV.php",
                      {{"table", "useCorvalin"}, {"limit", "15"}, {"country", "JP"}, {"order", "ScoreWeek"}});
  ASSERT_EQ(Rows(country.body).size(), 1u);
  EXPECT_EQ(Rows(country.body)[0][0], "Bob");

  // The bands go by all-time best: 2000000 puts Bob above a million, 5000 puts Ann between the
  // bounds, and Cid's 700 is below both.
  struct Band {
    Fields extra;
    std::vector<std::string> names;
  } bands[] = {
      {{{"minScore", "1000000"}}, {"Bob"}},
      {{{"minScore", "1000"}, {"maxScore", "1000000"}}, {"Ann"}},
      {{{"minScore", "10000000"}}, {}},
  };
  for (const auto& band : bands) {
    Fields f{{"table", "useCorvalin"}, {"limit", "15"}, {"order", "Score"}};
    f.insert(f.end(), band.extra.begin(), band.extra.end());
    auto reply = Post("GetScoreRankQV.php", f);
    std::vector<std::string> names;
    // An empty band answers "null", which Rows would return as a row named "null".
    for (const auto& row : Rows(reply.body))
      if (reply.body != "null") names.push_back(row[0]);
    EXPECT_EQ(names, band.names) << reply.body;
  }
  // In the score bands, field 3 is the all-time best too.
  auto legend =
      Rows(Post("GetScoreRankQV.php",
                {{"table", "useCorvalin"}, {"limit", "15"}, {"order", "Score"}, {"minScore", "1000000"}})
               .body);
  // Bob's weekly score is 2000, so this value can only be the all-time best.
  EXPECT_EQ(legend[0][3], "2000000");
}

TEST_P(ServerTest, DogecoinScoresHaveTheirOwnList) {
  auto post = Post("PostDCScoreQV.php", {{"table", "useCorvalin"},
                                         {"idUser", "dev-a"},
                                         {"name", "Ann"},
                                         {"avatar", "https://pics.example/ann.png"},
                                         {"score", "900"},
                                         {"scoreDoge", "450"},
                                         {"country", "FR"},
                                         {"win", "0"},
                                         {"lose", "0"},
                                         {"fail", "0"}});
  ASSERT_EQ(post.body, "Done");
  auto rows = Rows(
      Post("GetDCScoreQV.php", {{"table", "useCorvalin"}, {"limit", "15"}, {"order", "ScoreDoge"}}).body);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][1], "https://pics.example/ann.png");
  // Field 3 follows the order asked for: here the 450 of scoreDoge, not the 900 of score.
  EXPECT_EQ(rows[0][3], "450");
  EXPECT_EQ(World().body, "null");  // no weekly score was posted
}

TEST_P(ServerTest, SingleValueExchanges) {
  auto mission = Post("GetMissions.php", {{"table", "MissionsTarvo"}});
  EXPECT_EQ(mission.status, 200);
  auto m = Split(mission.body, ';');
  ASSERT_EQ(m.size(), 6u) << mission.body;
  EXPECT_EQ(m[1], DayText(DayNumber(now_)));
  auto challenge = Post("GetChallenge.php", {{"table", "ChallengeTarvo"}});
  auto c = Split(challenge.body, ';');
  ASSERT_EQ(c.size(), 5u) << challenge.body;
  // No character outside A to Z is found, so the word is made of capitals only.
  EXPECT_EQ(c[2].find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << c[2];
  EXPECT_EQ(c[4].find_first_not_of("0123456789,"), std::string::npos) << c[4];
  EXPECT_EQ(Split(c[4], ',').size(), 2u);
  // The next UTC day has its own records (their day field differs at least).
  std::string today = mission.body;
  // The running server picks this up through its clock function.
  now_ += kSecondsPerDay;
  EXPECT_NE(Post("GetMissions.php", {{"table", "MissionsTarvo"}}).body, today);

  EXPECT_EQ(Get("AssetBundles/GetVersion.php").body, "version: 0");
  EXPECT_EQ(Post("ChangeLink.php", {{"index", "0"}}).body, "");  // no store address configured
  auto avatar = Get("Avatars/001.jpg");
  EXPECT_EQ(avatar.status, 200);
  ASSERT_GT(avatar.body.size(), 100u);
  // The two bytes that open a JPEG file.
  EXPECT_EQ(avatar.body.substr(0, 2), "\xFF\xD8");
  // %2F is an escaped slash, so the decoded name would climb out of the avatar directory.
  EXPECT_EQ(Get("Avatars/..%2Fetc.jpg").status, 404);
  auto unknown = Post("NoSuchScript.php", {{"table", "useCorvalin"}});
  EXPECT_EQ(unknown.status, 404);
  EXPECT_EQ(unknown.body, "");
}

TEST_P(ServerTest, StoreAddressAndBundleVersionComeFromSettings) {
  ServerConfig config;
  config.storeAddress = "https://store.example/voltrush";
  config.bundleVersion = 7;
  // Assigning alone would build the new server while the old one still had the database open;
  // resetting first leaves one at a time.
  server_.reset();
  server_ = Start(config);
  EXPECT_EQ(Post("ChangeLink.php", {{"index", "0"}}).body, "https://store.example/voltrush");
  // An index without an address gives an empty body, not an error.
  EXPECT_EQ(Post("ChangeLink.php", {{"index", "5"}}).body, "");
  EXPECT_EQ(Get("AssetBundles/GetVersion.php").body, "version: 7");
}

TEST_P(ServerTest, WeekRolloverAtUtcMondayKeepsTheTopThree) {
  const int64_t week = WeekNumber(now_);
  ASSERT_EQ(PostScore("dev-a", "Ann", 500, 500).body, "Done");
  ASSERT_EQ(PostScore("dev-b", "Bob", 900, 900).body, "Done");
  ASSERT_EQ(PostScore("dev-c", "Cid", 700, 700).body, "Done");
  ASSERT_EQ(PostScore("dev-d", "Dee", 100, 100).body, "Done");
  // The ids must be read now: RowId searches the weekly list, which is empty once the week turns.
  const std::string ann = RowId("Ann"), bob = RowId("Bob"), cid = RowId("Cid"), dee = RowId("Dee");

  // Before any week ended: the week before, no winners, and the device's own row.
  EXPECT_EQ(Reward("dev-a").body, std::to_string(week - 1) + ";-1,-1,-1;0,0,0;" + ann);
  // The reply is week, three winners, three claim flags and the asking device's own id; a device
  // without a row gets 0 for its id.
  EXPECT_EQ(Reward("dev-new").body, std::to_string(week - 1) + ";-1,-1,-1;0,0,0;0");

  now_ = WeekStart(week + 1) - 1;  // Sunday 23:59:59
  EXPECT_EQ(Rows(World().body).size(), 4u);
  // Field 5 counts down to its last second and does not reach 0 while the old week is still
  // listed.
  EXPECT_EQ(Rows(World().body)[0][5], "1");
  now_ = WeekStart(week + 1);  // Monday 00:00:00 UTC
  EXPECT_EQ(World().body, "null");
  // 900, 700 and 500 give Bob, Cid, Ann; Dee's 100 comes fourth and gets no place.
  EXPECT_EQ(Reward("dev-c").body, std::to_string(week) + ";" + bob + "," + cid + "," + ann + ";0,0,0;" + cid);
  // All-time bests outlive the week.
  auto bands = Rows(Post("GetScoreRankQV.php",
                         {{"table", "useCorvalin"}, {"limit", "15"}, {"order", "Score"}, {"minScore", "0"}})
                        .body);
  EXPECT_EQ(bands.size(), 4u);

  // Claims: only the winner of a place, once, for a kept week, and only for its own device.
  auto claim = [&](const std::string& device, const std::string& flags, int64_t w) {
    // flags holds one mark per place, first to third, so "0,1,0" claims second place.
    Fields f{{"table", "WeeklyReward"}, {"week", std::to_string(w)}, {"sttoper", flags}};
    if (!device.empty()) f.push_back({"myID", device});
    return Post("PostToperQV.php", f).status;
  };
  // The codes tell the reasons apart: 403 for a place held by another device, 409 for one claimed
  // already, 400 for a claim without a device, 404 for a week with no record.
  EXPECT_EQ(claim("dev-c", "1,0,0", week), 403);  // Cid is second, not first
  EXPECT_EQ(claim("dev-c", "0,1,0", week), 200);
  EXPECT_EQ(claim("dev-c", "0,1,0", week), 409);
  EXPECT_EQ(claim("dev-d", "0,0,1", week), 403);
  EXPECT_EQ(claim("", "1,1,1", week), 400);
  EXPECT_EQ(claim("dev-b", "1,0,0", week - 1), 404);
  // The ids a client reports are taken as a note and change nothing.
  EXPECT_EQ(Post("PostToperQV.php", {{"table", "WeeklyReward"}, {"idtoper", ann + ",-1,-1"}}).body, "Done");
  // Only the flag of the claimed place has changed; the refused claims and the reported ids left
  // no trace.
  EXPECT_EQ(Reward("dev-c").body, std::to_string(week) + ";" + bob + "," + cid + "," + ann + ";0,1,0;" + cid);

  // A week with two players keeps two places; a week skipped by the server keeps its own record.
  ASSERT_EQ(PostScore("dev-a", "Ann", 500, 50).body, "Done");
  // Dee's 60 beats Ann's 50 for this week, though Ann's all-time 500 is the higher.
  ASSERT_EQ(PostScore("dev-d", "Dee", 100, 60).body, "Done");
  now_ = WeekStart(week + 3) + 10;
  // The clock has jumped from week + 1 to week + 3. Nobody played in week + 2, so the reply falls
  // back to the latest week that has a record. The third place is -1, as only two played, and Ann
  // still gets her own id.
  EXPECT_EQ(Reward("dev-a").body, std::to_string(week + 1) + ";" + dee + "," + ann + ",-1;0,0,0;" + ann);
  ExpectIntact();
}

TEST_P(ServerTest, LikesCountOncePerVoterAndNeverGoBelowZero) {
  ASSERT_EQ(PostScore("dev-a", "Ann", 500, 500).body, "Done");
  const std::string id = RowId("Ann");
  // Taking back a vote that was not given succeeds and changes nothing.
  EXPECT_EQ(Like(id, "rem").status, 200);
  EXPECT_EQ(LikesOf("Ann"), "0");
  EXPECT_EQ(Like(id, "add").status, 200);
  EXPECT_EQ(Like(id, "add").status, 200);
  // Both adds came without a device and count as one voter; dev-x below is a second one.
  EXPECT_EQ(LikesOf("Ann"), "1");
  EXPECT_EQ(Like(id, "add", "dev-x").status, 200);
  EXPECT_EQ(LikesOf("Ann"), "2");
  EXPECT_EQ(Like(id, "rem").status, 200);
  EXPECT_EQ(Like(id, "rem").status, 200);
  EXPECT_EQ(Like(id, "rem", "dev-x").status, 200);
  EXPECT_EQ(Like(id, "rem", "dev-x").status, 200);
  // Four removals met two votes. Plain counting would end at -2; going by voter ends at 0.
  EXPECT_EQ(LikesOf("Ann"), "0");
  // A well-formed id with no row gives 404, a word other than add or rem gives 400.
  EXPECT_EQ(Like("987654", "add").status, 404);
  EXPECT_EQ(Like(id, "both").status, 400);
  ExpectIntact();
}

TEST_P(ServerTest, AFloodOfLikesIsCutOff) {
  ASSERT_EQ(PostScore("dev-a", "Ann", 500, 500).body, "Done");
  const std::string id = RowId("Ann");
  int refused = 0;
  for (int i = 0; i < 200; ++i) {
    // Requests come in pairs: dev-0 adds at i = 0 and removes at i = 1, dev-1 follows at 2 and 3,
    // and so on.
    int status = Like(id, i % 2 ? "rem" : "add", "dev-" + std::to_string(i / 2)).status;
    if (status == 429) ++refused;
    EXPECT_TRUE(status == 200 || status == 429) << status;
  }
  // No device sends more than two requests, so the limit cannot go by device id alone.
  EXPECT_GT(refused, 100);
  int64_t likes = std::stoll(LikesOf("Ann"));
  EXPECT_GE(likes, 0);
  // The cut-off may fall between an add and its removal, which leaves one like standing.
  EXPECT_LE(likes, 1);
  ExpectIntact();
}

TEST_P(ServerTest, HostileRequestsAreRefusedAndChangeNothing) {
  ASSERT_EQ(PostScore("dev-a", "Ann", 500, 500).body, "Done");
  const std::string before = World().body;
  const std::string sql = "'; DROP TABLE players; --";
  const Fields score{{"table", "useCorvalin"}, {"idUser", "dev-h"}, {"name", "Hal"},  {"avatar", "Null"},
                     {"score", "10"},          {"scoreWeek", "10"}, {"country", "DE"}};
  // Takes the fields by value, so the base request stays as it was for the next case. A key that
  // is not among the fields changes nothing.
  auto with = [](Fields f, const std::string& key, const std::string& value) {
    for (auto& [k, v] : f)
      if (k == key) v = value;
    return f;
  };
  struct Case {
    std::string what, path;
    std::string body;
  };
  std::vector<Case> cases;
  // The name is left out because it is free text: SQL in it is accepted and cleaned, as the end of
  // this test checks.
  for (const auto& [key, value] : score)
    if (key != "name") cases.push_back({"SQL in " + key, "PostScoreQV.php", Body(with(score, key, sql))});
  const Fields list{{"table", "useCorvalin"}, {"limit", "15"}, {"order", "ScoreWeek"}};
  for (const auto& [key, value] : list)
    cases.push_back({"SQL in " + key, "GetScoreQV.php", Body(with(list, key, sql))});
  cases.push_back({"unknown table", "GetScoreQV.php", Body(with(list, "table", "sqlite_master"))});
  cases.push_back({"unknown order", "GetScoreQV.php", Body(with(list, "order", "name"))});
  cases.push_back({"order by password", "GetScoreQV.php", Body(with(list, "order", "key"))});
  cases.push_back({"huge limit", "GetScoreQV.php", Body(with(list, "limit", "100000"))});
  cases.push_back(
      {"SQL in country", "GetScoreCountryQV.php",
       Body({{"table", "useCorvalin"}, {"limit", "15"}, {"country", sql}, {"order", "ScoreWeek"}})});
  cases.push_back(
      {"SQL in band", "GetScoreRankQV.php",
       Body({{"table", "useCorvalin"}, {"limit", "15"}, {"order", "Score"}, {"minScore", "0 OR 1=1"}})});
  cases.push_back({"SQL in like id", "PostLikeQV.php",
                   Body({{"table", "useCorvalin"}, {"id", "1 OR 1=1"}, {"like", "add"}})});
  cases.push_back(
      {"SQL in like", "PostLikeQV.php", Body({{"table", "useCorvalin"}, {"id", "1"}, {"like", sql}})});
  cases.push_back({"SQL in myID", "GetToperQV.php", Body({{"table", "WeeklyReward"}, {"myID", sql}})});
  cases.push_back(
      {"SQL in week", "PostToperQV.php",
       Body({{"table", "WeeklyReward"}, {"week", sql}, {"sttoper", "1,1,1"}, {"myID", "dev-a"}})});
  cases.push_back({"SQL in flags", "PostToperQV.php",
                   Body({{"table", "WeeklyReward"}, {"week", "1"}, {"sttoper", sql}, {"myID", "dev-a"}})});
  cases.push_back({"SQL in ids", "PostToperQV.php", Body({{"table", "WeeklyReward"}, {"idtoper", sql}})});
  cases.push_back({"SQL in mission table", "GetMissions.php", Body({{"table", sql}})});
  cases.push_back({"SQL in store index", "ChangeLink.php", Body({{"index", sql}})});
  cases.push_back(
      {"10,000-character name", "PostScoreQV.php", Body(with(score, "name", std::string(10000, 'n')))});
  cases.push_back({"oversized body", "PostScoreQV.php", Body(score) + "&pad=" + std::string(8000, 'p')});
  // Added after Body so that score appears twice; a form with a repeated field is refused rather
  // than read as its first or last value.
  cases.push_back({"field given twice", "PostScoreQV.php", Body(score) + "&score=999999"});
  cases.push_back({"negative score", "PostScoreQV.php", Body(with(score, "score", "-5"))});
  cases.push_back({"country in lower case", "PostScoreQV.php", Body(with(score, "country", "de"))});
  cases.push_back({"script avatar", "PostScoreQV.php", Body(with(score, "avatar", "javascript:alert(1)"))});
  cases.push_back({"no device", "PostScoreQV.php", Body(with(score, "idUser", "Null"))});
  // Written by hand, since Body would turn the percent sign into %25 and make the escape valid.
  cases.push_back({"broken escape", "PostScoreQV.php", "table=useCorvalin&name=%G1"});
  // The escapes made from these bytes are well formed, but the bytes they decode to are not valid
  // UTF-8.
  cases.push_back({"not text", "PostScoreQV.php", Body(with(score, "name", "\xC0\xAF"))});
  for (const auto& c : cases) {
    auto reply = PostRaw(c.path, c.body);
    // The two bounds together demand a deliberate refusal: a dropped connection gives status 0,
    // and a request that fails inside the server gives 500 or more.
    EXPECT_GE(reply.status, 400) << c.what;
    EXPECT_LT(reply.status, 500) << c.what;
  }
  // A name with SQL in it is just a name.
  ASSERT_EQ(PostScore("dev-s", sql, 20, 20).body, "Done");
  auto rows = Rows(World().body);
  // Ann and the player just posted, so none of the refused requests for dev-h added a row.
  ASSERT_EQ(rows.size(), 2u);
  // Cleaning removes the semicolons, which separate the fields of a row, and leaves the rest of
  // the text alone.
  EXPECT_EQ(rows[1][0], "' DROP TABLE players --");
  // Equal in every field, including the seconds left, because the clock has not moved.
  EXPECT_EQ(rows[0], Rows(before)[0]);
  ExpectIntact();
}

TEST_P(ServerTest, NamesWithLineBreaksAndTagsStayOneRow) {
  // The line breaks, both tags and the three semicolons go, and what remains is joined: Evil, X,
  // 123, row. Kept, they would have split the reply into more rows and fields.
  ASSERT_EQ(PostScore("dev-a", "Evil\r\n<color=red>X</color>;1;2;3\nrow", 500, 500).body, "Done");
  auto rows = Rows(World().body);
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_EQ(rows[0].size(), 9u);
  EXPECT_EQ(rows[0][0], "EvilX123row");
}

TEST_P(ServerTest, ImplausibleScoresAreRefused) {
  // A first post can claim at most one longest run; a later one only what fits since the last post.
  EXPECT_EQ(PostScore("dev-a", "Ann", 50000LL * 3600 + 1, 10).status, 422);
  ASSERT_EQ(PostScore("dev-a", "Ann", 1000, 1000).body, "Done");
  // The rate is 50000 points a second, so ten seconds allow 500000; one point more is refused.
  now_ += 10;
  EXPECT_EQ(PostScore("dev-a", "Ann", 50000 * 10 + 1, 1000).status, 422);
  // The weekly score is held to the same limit as the all-time one, even when the all-time value
  // is a best already held.
  EXPECT_EQ(PostScore("dev-a", "Ann", 1000, 50000 * 10 + 1).status, 422);
  EXPECT_EQ(PostScore("dev-a", "Ann", 50000 * 10, 50000 * 10).body, "Done");
  // Re-posting a best already held is no new claim, however soon.
  EXPECT_EQ(PostScore("dev-a", "Ann", 50000 * 10, 50000 * 10).body, "Done");
}

TEST_P(ServerTest, TwoServersOnOneDatabaseSeeEachOther) {
  // Saved first because Start overwrites port_.
  const int first = port_;
  auto second = Start();  // port_ is now the second server's
  ASSERT_EQ(PostScore("dev-a", "Ann", 500, 500, "DE", first).body, "Done");
  auto rows = Rows(World(15, port_).body);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "Ann");
  // This goes to the second server, and the count is then read from the first, so neither may
  // answer from a list of its own that ignores the other's writes.
  EXPECT_EQ(Like(rows[0][6], "add").status, 200);
  rows = Rows(World(15, first).body);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][7], "1");
}

TEST_P(ServerTest, DeviceIdsAreNeverStored) {
  const std::string device = "device-7f3a9c-unmistakable";
  ASSERT_EQ(PostScore(device, "Ann", 500, 500).body, "Done");
  ASSERT_EQ(Reward(device).status, 200);
  ASSERT_EQ(Like(RowId("Ann"), "add", device).status, 200);
  auto db = OpenSqlConnection(database_);
  // Looks for a piece of the id in the columns that identify a player or a voter, so part of an id
  // left in them would be found too.
  for (const char* sql : {"SELECT key, name, avatar, country FROM players", "SELECT voter FROM likes"})
    for (const auto& row : db->Run(sql).rows)
      for (const auto& value : row) EXPECT_EQ(value.find("7f3a9c"), std::string::npos) << value;
  // With this connection and the server both closed, SQLite has moved its write-ahead log into the
  // main file, so the bytes read below are complete.
  db.reset();
  if (GetParam() != "sqlite") return;
  server_.reset();  // everything written out
  // The log file may be gone by now; a file that cannot be opened reads as empty and passes.
  for (const char* suffix : {"", "-wal"}) {
    std::ifstream in(dir_ / ("server.db" + std::string(suffix)), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes.find(device), std::string::npos) << suffix;
    // Searches for the beginning alone, in case the id was stored cut short.
    EXPECT_EQ(bytes.find("device-7f3a9c"), std::string::npos) << suffix;
  }
}

// The engine's name becomes the end of the test's name, where googletest accepts only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engines, ServerTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace vt::server
