// The online client against the game's own server on loopback (a fresh SQLite file) and against a
// hostile one: the rival pass, the weekly reward, lists, likes and the day's records, replies
// applied at fixed frames so each test is a pure sequence of frames.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "HostileServer.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/online/OnlineClient.h"
#include "server/Calendar.h"
#include "server/DailyTables.h"
#include "server/GameServer.h"
#include "tests/platform/ScratchDir.h"

namespace vt {
namespace {

namespace fs = std::filesystem;
// Wednesday 2025-12-31 00:00 UTC.
constexpr int64_t kWednesday = 1767139200;

// One start of the game's online side on a data dir: store, device, session and the client.
struct Game {
  // A seed of 0 leaves the device without an id ("Null").
  Game(const fs::path& dir, const std::string& base, uint64_t seed) {
    fs::create_directories(dir);
    prefs.Open(dir / Preferences::kFileName);
    if (seed) device.Open(dir, seed);
    world.services().Set<Preferences>(&prefs);
    world.services().Set<Device>(&device);
    world.services().Set<HttpClient>(&http);
    session.AttachTo(world);
    session.modules.SetServerBase(base);
    client = world.CreateObject("LoadListEnemy")->AddComponent<OnlineClient>();
    client->repliesAtFixedFrames = true;
    Step(1);  // the client starts: the day's records and the store address are asked for
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) world.Step(1.0f / 60.0f);
  }
  // Frames until nothing is in flight.
  void Settle() {
    for (int i = 0; i < 600 && client->pending() > 0; ++i) Step(1);
    EXPECT_EQ(client->pending(), 0);
  }
  Modules& m() { return session.modules; }

  Preferences prefs;
  Device device;
  HttpClient http;
  GameSession session;
  World world;
  OnlineClient* client = nullptr;
};

class OnlineClientTest : public testing::Test {
 protected:
  void SetUp() override {
    server::ServerConfig config;
    config.database = "sqlite:" + (dir_ / "server.db").string();
    config.hashSecret = "0123456789abcdef-test-secret";
    config.tablesDir = fs::path(VT_CONTENT_DIR) / "online";
    config.storeAddress = "https://store.example/voltrush";
    config.threads = 2;
    config.clock = [this] { return now_.load(); };
    server_ = std::make_unique<server::GameServer>(std::move(config));
    port_ = server_->Bind("127.0.0.1", 0);
    ASSERT_GT(port_, 0);
    server_->Start();
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  // Another player's post, straight to the server.
  void Others(const std::string& device, const std::string& name, int64_t best, int64_t week) {
    httplib::Client c("127.0.0.1", port_);
    httplib::Params p{{"table", "useCorvalin"},
                      {"idUser", device},
                      {"name", name},
                      {"avatar", "Null"},
                      {"score", std::to_string(best)},
                      {"scoreWeek", std::to_string(week)},
                      {"country", "Null"},
                      {"win", "0"},
                      {"lose", "0"},
                      {"fail", "0"}};
    auto res = c.Post("/Quillomat/Kestrune/PostScoreQV.php", p);
    ASSERT_TRUE(res);
    ASSERT_EQ(res->body, "Done");
  }
  std::unique_ptr<Game> Launch(const std::string& name, uint64_t seed = 7) {
    auto g = std::make_unique<Game>(dir_ / name, base(), seed);
    g->m().fbName = name;
    return g;
  }

  ScratchDir dir_;
  std::atomic<int64_t> now_{kWednesday};
  std::unique_ptr<server::GameServer> server_;
  int port_ = 0;
};

TEST_F(OnlineClientTest, APassPostsThenReadsTheLeaderAndTheRivalsAboveThePlayer) {
  Others("dev-zed", "Zed", 5000, 5000);
  Others("dev-low", "Low", 50, 50);
  auto g = Launch("Me");
  g->m().totalScore = 1000;
  g->m().totalScoreWeek = 1000;
  g->client->CallStart();
  EXPECT_FALSE(g->client->statusPost());
  g->Settle();
  EXPECT_TRUE(g->client->statusPost());
  // The player's own row (1000) is no rival, and Low is below the player's best.
  EXPECT_EQ(g->m().fbNameEnemy, std::vector<std::string>{"Zed"});
  EXPECT_EQ(g->m().fbHighScore, std::vector<float>{5000});
  EXPECT_EQ(g->m().scoreTop, 5000);
  EXPECT_EQ(g->m().codeCountryTop, "Null");
  EXPECT_NE(g->m().myIDDB, "-1");
  EXPECT_FALSE(g->client->missionOfDay().empty());
  EXPECT_FALSE(g->client->challengeOfDay().empty());
  EXPECT_EQ(g->m().linkStoreNow, "https://store.example/voltrush");

  // The post reached the list another device reads.
  auto other = Launch("Other", 8);
  other->client->GetList(OnlineClient::List::world);
  other->Settle();
  std::vector<std::string> names;
  for (const LeaderboardRow& r : other->client->list(OnlineClient::List::world)) names.push_back(r.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Zed", "Me", "Low"}));
}

TEST_F(OnlineClientTest, WithoutADeviceIdNothingIsPostedAndTheReadsStillGo) {
  HostileServer hostile;
  hostile.Route("GetScoreQV.php", "Lead;Null;9000;9000;2817;100;44;0;DE\n");
  hostile.Route("GetScoreCountryQV.php", "Lead;Null;9000;9000;2817;100;44;0;DE\n");
  Game g(dir_ / "me", hostile.base(), 0);
  g.Settle();
  const int before = hostile.requests();
  g.client->CallStart();
  EXPECT_TRUE(g.client->statusPost());
  g.Settle();
  // The top three, its ids sent back as the week's top, and the rivals: no post, no reward query.
  EXPECT_EQ(hostile.requests() - before, 3);
  EXPECT_EQ(g.m().scoreTop, 9000);
  EXPECT_EQ(g.m().fbNameEnemy, std::vector<std::string>{"Lead"});
}

TEST_F(OnlineClientTest, TheHudsPostsReachTheWeeklyAndDogecoinLists) {
  auto g = Launch("Me");
  ASSERT_EQ(g->session.scorePoster.get(), g->client);
  g->m().totalScore = 800;
  g->m().totalScoreWeek = 700;
  g->m().totalScoreDoge = 300.4f;
  g->session.scorePoster->PostScore();
  g->session.scorePoster->PostScoreDC();
  g->Settle();
  g->client->GetList(OnlineClient::List::world);
  g->client->GetList(OnlineClient::List::dogecoin);
  g->Settle();
  const auto& week = g->client->list(OnlineClient::List::world);
  const auto& doge = g->client->list(OnlineClient::List::dogecoin);
  ASSERT_EQ(week.size(), 1u);
  ASSERT_EQ(doge.size(), 1u);
  EXPECT_EQ(week[0].best, 800);
  EXPECT_EQ(week[0].shown, 700);
  EXPECT_EQ(doge[0].shown, 300);
}

TEST_F(OnlineClientTest, StackedPassesQueueEachRivalOnce) {
  Others("dev-zed", "Zed", 5000, 5000);
  auto g = Launch("Me");
  g->client->CallStart();
  g->Step(7);  // the first pass's post has answered and its reads are on their way
  g->client->CallStart();
  g->client->CallStart();
  g->Settle();
  EXPECT_EQ(g->m().fbNameEnemy, std::vector<std::string>{"Zed"});
}

TEST_F(OnlineClientTest, TheWeeklyRewardIsPaidOnceAfterTheServerConfirmedTheClaim) {
  Others("dev-zed", "Zed", 500, 500);
  auto g = Launch("Me");
  g->m().totalScore = 900;
  g->m().totalScoreWeek = 900;
  g->client->CallStart();
  g->Settle();
  EXPECT_EQ(g->m().typeWeekReward, 0);  // the week has not ended
  const int64_t week = server::WeekNumber(now_);

  now_ = server::WeekStart(week + 1) + 60;
  g->client->CallStart();
  g->Settle();
  EXPECT_EQ(g->m().typeWeekReward, 1);
  EXPECT_EQ(g->m().lastWeek, std::to_string(week));
  EXPECT_EQ(g->m().statusGetReward, "1,0,0");

  // Paid: another pass, or another start on the same device, finds the place claimed.
  g->m().typeWeekReward = 0;
  g->client->CallStart();
  g->Settle();
  EXPECT_EQ(g->m().typeWeekReward, 0);
  g.reset();
  auto again = Launch("Me");
  again->client->CallStart();
  again->Settle();
  EXPECT_EQ(again->m().typeWeekReward, 0);
}

TEST_F(OnlineClientTest, AClaimTheServerDoesNotConfirmPaysNothing) {
  HostileServer hostile;
  hostile.Route("GetToperQV.php", "2816;12,-1,-1;0,0,0;12");
  hostile.Route("PostToperQV.php", "<html>busy</html>");
  Game g(dir_ / "me", hostile.base(), 7);
  g.client->CallStart();
  g.Settle();
  EXPECT_EQ(g.m().myIDDB, "12");
  EXPECT_EQ(g.m().typeWeekReward, 0);
}

TEST_F(OnlineClientTest, HostileRepliesLeaveThePreviousState) {
  HostileServer hostile;
  hostile.Route("GetScoreQV.php",
                "Lead;Null;9000;9000;2817;100;44;0;DE\nSecond;Null;10;10;2817;100;45;0;FR\n");
  hostile.Route("GetScoreCountryQV.php", "Lead;Null;9000;9000;2817;100;44;0;DE\n");
  hostile.Route("GetToperQV.php", "2816;-1,-1,-1;0,0,0;12");
  hostile.Route("GetMissions.php", "M01;2026-01-01;0;10;0;2000");
  hostile.Route("GetChallenge.php", "C01;2026-01-01;VOLT;0;1000,3000");
  hostile.Route("ChangeLink.php", "https://store.example/a");
  Game g(dir_ / "me", hostile.base(), 7);
  g.client->deadlineMs = 300;
  g.client->CallStart();
  g.client->GetList(OnlineClient::List::world);
  g.Settle();
  ASSERT_EQ(g.m().scoreTop, 9000);
  ASSERT_EQ(g.client->list(OnlineClient::List::world).size(), 2u);
  const Modules before = g.m();
  const std::string mission = g.client->missionOfDay(), challenge = g.client->challengeOfDay();

  for (auto mode : {HostileServer::Mode::garbage, HostileServer::Mode::html404, HostileServer::Mode::error500,
                    HostileServer::Mode::huge, HostileServer::Mode::stall}) {
    hostile.SetMode(mode);
    g.client->CallStart();
    g.client->GetList(OnlineClient::List::world);
    g.client->GetValueMissions();
    g.client->GetValueChallenge();
    g.client->GetLinkStore();
    g.Settle();
    const int m = int(mode);
    EXPECT_EQ(g.m().scoreTop, 9000) << m;
    EXPECT_EQ(g.m().codeCountryTop, "DE") << m;
    EXPECT_EQ(g.m().myIDDB, before.myIDDB) << m;
    EXPECT_EQ(g.m().lastWeek, before.lastWeek) << m;
    EXPECT_EQ(g.m().linkStoreNow, "https://store.example/a") << m;
    EXPECT_EQ(g.m().typeWeekReward, 0) << m;
    EXPECT_TRUE(g.m().fbNameEnemy.empty()) << m;  // the pass emptied them and nothing refilled them
    EXPECT_EQ(g.client->list(OnlineClient::List::world).size(), 2u) << m;
    EXPECT_EQ(g.client->listVersion(OnlineClient::List::world), 1) << m;
    EXPECT_EQ(g.client->missionOfDay(), mission) << m;
    EXPECT_EQ(g.client->challengeOfDay(), challenge) << m;
  }
}

TEST_F(OnlineClientTest, OnlyTheNewestAnswerOfAListIsApplied) {
  Others("dev-zed", "Zed", 5000, 5000);
  auto g = Launch("Me");
  g->client->GetList(OnlineClient::List::world);
  g->client->GetList(OnlineClient::List::world);
  g->Settle();
  EXPECT_EQ(g->client->listVersion(OnlineClient::List::world), 1);
  EXPECT_EQ(g->client->list(OnlineClient::List::world).size(), 1u);
}

TEST_F(OnlineClientTest, LikesToggleKeepTheLastHundredAndReachTheServer) {
  Others("dev-zed", "Zed", 5000, 5000);
  auto g = Launch("Me");
  g->client->GetList(OnlineClient::List::world);
  g->Settle();
  const std::string zed = g->client->list(OnlineClient::List::world).at(0).id;
  auto likesOnServer = [&] {
    g->client->GetList(OnlineClient::List::world);
    g->Settle();
    return g->client->list(OnlineClient::List::world).at(0).likes;
  };

  EXPECT_EQ(g->client->ClickLike(zed, 0), 1);
  g->Settle();
  EXPECT_EQ(likesOnServer(), 1);
  EXPECT_EQ(g->client->ClickLike(zed, 1), 0);
  g->Settle();
  EXPECT_EQ(likesOnServer(), 0);
  EXPECT_TRUE(g->m().listIDLike.empty());

  // No id, or unliking a row that shows 0: nothing changes and nothing is sent.
  EXPECT_EQ(g->client->ClickLike("", 5), 5);
  g->m().listIDLike = {zed};
  EXPECT_EQ(g->client->ClickLike(zed, 0), 0);
  EXPECT_EQ(g->client->pending(), 0);
  EXPECT_EQ(g->m().listIDLike, std::vector<std::string>{zed});
}

TEST_F(OnlineClientTest, AWindowedFrameNeverWaitsForTheServer) {
  HostileServer hostile;
  hostile.SetMode(HostileServer::Mode::stall);
  Game g(dir_ / "me", hostile.base(), 7);
  g.client->repliesAtFixedFrames = false;
  g.client->CallStart();
  g.Step(30);  // each frame returns while the stalled exchanges are still out
  EXPECT_GT(g.client->pending(), 0);
  EXPECT_FALSE(g.client->statusPost());

  // Replies as they come: against the real server the pass completes over some frames.
  Others("dev-zed", "Zed", 5000, 5000);
  auto live = Launch("Me");
  live->client->repliesAtFixedFrames = false;
  live->client->CallStart();
  for (int i = 0; i < 20000 && live->client->pending() > 0; ++i) {
    live->Step(1);
    std::this_thread::yield();
  }
  EXPECT_EQ(live->m().fbNameEnemy, std::vector<std::string>{"Zed"});
}

TEST(OnlineLikes, TheHundredAndFirstLikeDropsTheOldest) {
  ScratchDir dir;
  Game g(dir / "me", "", 7);  // no server: the posts fail at once
  for (int i = 1; i <= 101; ++i) g.client->ClickLike(std::to_string(i), 0);
  g.Settle();
  ASSERT_EQ(g.m().listIDLike.size(), 100u);
  EXPECT_EQ(g.m().listIDLike.front(), "2");
  EXPECT_EQ(g.m().listIDLike.back(), "101");
}

// The program, pointed at one server by two processes, and on its own service without --server.
nlohmann::json RunGame(const fs::path& dataDir, const std::string& flags,
                       const std::string& frames = "play+60") {
  const fs::path dump = dataDir.string() + ".json";
  std::string cmd = std::string(VT_GAME_BINARY) + " --headless --play --tutorial no --frames " + frames +
                    " --data-dir " + dataDir.string() + " --dump " + dump.string() + " " + flags +
                    " >/dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream in(dump);
  return nlohmann::json::parse(in, nullptr, false);
}

TEST_F(OnlineClientTest, TwoGamesOnOneServerSeeEachOther) {
  Others("dev-zed", "Zed", 5000, 5000);
  nlohmann::json a = RunGame(dir_ / "a", "--seed 1 --server " + base());
  nlohmann::json b = RunGame(dir_ / "b", "--seed 2 --server " + base());
  ASSERT_TRUE(a.contains("online")) << a.dump();
  EXPECT_EQ(a["online"]["server"], base());
  EXPECT_EQ(b["online"]["rivals"], nlohmann::json::array({"Zed"}));
  EXPECT_TRUE(b["online"]["mission"].is_string());
  EXPECT_EQ(b["online"]["pending"], 0);
  // Both players' posts are on the server (their weeks are still at 0: the all-time rows).
  httplib::Client c("127.0.0.1", port_);
  auto res = c.Post(
      "/Quillomat/Kestrune/GetScoreRankQV.php",
      httplib::Params{{"table", "useCorvalin"}, {"limit", "15"}, {"order", "Score"}, {"minScore", "0"}});
  ASSERT_TRUE(res);
  EXPECT_EQ(ParseList(res->body).rows.size(), 3u) << res->body;

  nlohmann::json own = RunGame(dir_ / "own", "");
  EXPECT_EQ(own["online"]["server"], "in-process");
  EXPECT_TRUE(own["online"]["challenge"].is_string());
  EXPECT_TRUE(fs::exists(dir_ / "own" / "online-server.db"));
}

// The day's mission from the server on loopback: taken at the first launch, its tokens collected by
// the bot in a run and paid, and at the next launch on the same day offered again and not taken.
TEST_F(OnlineClientTest, TheMissionOfTheDayIsFetchedPlayedAndPaidOnce) {
  std::vector<std::string> errors;
  const auto tables = server::DailyTables::Load(fs::path(VT_CONTENT_DIR) / "online", errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  // A day whose mission pays whole hundreds of coins for a few tokens and whose challenge pays in
  // something else: the coins then tell the mission's pay alone.
  auto fields = [](const std::string& record) {
    std::vector<std::string> out(1);
    for (char c : record)
      if (c == ';')
        out.emplace_back();
      else
        out.back().push_back(c);
    return out;
  };
  int64_t day = server::DayNumber(kWednesday);
  for (int tries = 0;; ++day, ++tries) {
    ASSERT_LT(tries, 1000) << "no day with a mission that pays coins";
    const auto mission = fields(tables.MissionOf(day)), challenge = fields(tables.ChallengeOf(day));
    if (mission[4] == "0" && std::stoi(mission[3]) <= 10 && std::stoi(mission[5]) % 100 == 0 &&
        challenge[3] != "0")
      break;
  }
  now_ = day * server::kSecondsPerDay + 10 * 3600;
  const std::string flags = "--seed 3 --date " + server::DayText(day) + "T10:00:00 --server " + base();
  const fs::path data = dir_ / "player";

  const nlohmann::json first = RunGame(data, flags);
  const std::string record = first["online"]["mission"];
  const auto asked = fields(record);
  EXPECT_EQ(first["mission"]["record"], record) << "the first menu takes the day's mission by itself";
  EXPECT_EQ(first["mission"]["collected"], 0);
  const int coins = first["totalCoin"];

  // The run is still on when the launch stops, so no run's end adds its own coins to the count.
  const nlohmann::json played = RunGame(data, flags + " --autoplay", "play+3600");
  ASSERT_EQ(played["statusGame"], int(StatusGame::play)) << "the bot's run ended first";
  EXPECT_EQ(played["online"]["mission"], record);
  EXPECT_EQ(played["mission"]["record"], "") << "done: " << played["mission"].dump();
  EXPECT_GE(played["itemsTaken"].value("missions", 0), std::stoi(asked[3]));
  EXPECT_EQ(played["totalCoin"], coins + std::stoi(asked[5]));
  {
    Preferences prefs;
    prefs.Open(data / Preferences::kFileName);
    EXPECT_EQ(prefs.GetString("SaveDataMissionsOld"), record);
  }

  const nlohmann::json again = RunGame(data, flags);
  EXPECT_EQ(again["online"]["mission"], record) << "the server offers the same record all day";
  EXPECT_EQ(again["mission"]["record"], "") << "and the game does not take it again";
  EXPECT_EQ(again["totalCoin"], played["totalCoin"]) << "paid once";
}

}  // namespace
}  // namespace vt
