// Replays: a recorded run played back reaches the very same dump, and a file that is not a whole
// replay of this game's content is refused with one line before anything starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "engine/app/Replay.h"
#include "tests/app/ProgramRun.h"

namespace {

using vt::test::RunVoltrush;
using vt::test::Slurp;
using vt::test::TempDir;

void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A run with stored progress from an earlier one, lane changes, a jump, a tap, a swipe, the bot
// switched on and off and a lost focus (every kind of event a recording holds).
struct Recorded {
  std::string dir = TempDir();
  std::string replay = dir + "/run.replay";
  std::string dump = dir + "/recorded.json";
  Recorded() {
    const std::string data = " --data-dir " + dir + "/data";
    EXPECT_EQ(RunVoltrush("--headless --play --tutorial no --seed 9 --frames play+120" + data), 0);
    EXPECT_EQ(RunVoltrush("--headless --play --seed 9 --frames play+360 --date 2026-07-04T23:59:50 --lang ar"
                          " --input \"play+30:left,play+60:up,play+90:tap 240 400,play+150:press 240 500,"
                          "play+153:move 380 505,play+156:release 390 505,play+200:down,play+220:autoplay-on,"
                          "play+260:autoplay-off,play+300:focus-lost\"" +
                          data + " --dump " + dump + " --record " + replay),
              0);
  }
};

TEST(ReplayTest, ARecordedRunReplaysToTheSameDumpAndLeavesTheStoreAlone) {
  Recorded r;
  const std::string store = Slurp(r.dir + "/data/preferences.db");
  const std::string out = r.dir + "/replayed.json";
  std::string log;
  ASSERT_EQ(RunVoltrush("--headless --replay " + r.replay + " --dump " + out, &log), 0) << log;
  const std::string want = Slurp(r.dump);
  ASSERT_FALSE(want.empty());
  EXPECT_EQ(Slurp(out), want);
  EXPECT_EQ(Slurp(r.replay).find("\nstore 0\n"), std::string::npos) << "the run began on stored progress";
  EXPECT_EQ(Slurp(r.dir + "/data/preferences.db"), store) << "a replay never touches the player's store";

  // Stopped early by --frames, it is the same run so far.
  ASSERT_EQ(RunVoltrush("--headless --replay " + r.replay + " --frames 50 --dump " + out), 0);
  EXPECT_NE(Slurp(out).find("\"frame\": 50,"), std::string::npos);
}

TEST(ReplayTest, AFileThatIsNotAWholeReplayOfThisContentIsRefusedInOneLine) {
  Recorded r;
  const std::string good = Slurp(r.replay);
  ASSERT_GT(good.size(), 200u);
  std::string flipped = good;
  flipped[flipped.size() / 2] ^= 0x04;
  std::string newer = good;
  newer.replace(0, std::string("voltrush-replay 1").size(), "voltrush-replay 2");

  // Other content: the same files but one changed.
  const std::string content = r.dir + "/content";
  std::filesystem::copy(VT_SOURCE_DIR "/content", content, std::filesystem::copy_options::recursive);
  Write(content + "/clips/ChaserIdle.json", Slurp(content + "/clips/ChaserIdle.json") + " ");

  struct Case {
    const char* name;
    std::string file;
    std::string extra;  // further flags
    const char* says;
  };
  const Case cases[] = {
      {"missing", "", "", "does not exist"},
      {"not a replay", "a dump, not a replay\n", "", "is not a voltrush replay"},
      {"empty", " ", "", "is not a voltrush replay"},
      {"cut short", good.substr(0, good.size() * 2 / 3), "", "cut short"},
      {"altered", flipped, "", "damaged"},
      {"a newer format", newer, "", "replay format 2"},
      {"other content", good, " --content " + content, "other game content"},
      {"flags of its own", good, " --seed 9", "leave out --seed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = r.dir + "/case.replay";
    std::filesystem::remove(path);
    if (!c.file.empty()) Write(path, c.file);
    std::string log;
    EXPECT_EQ(RunVoltrush("--headless --replay " + path + c.extra + " --dump " + r.dir + "/never.json", &log),
              2);
    EXPECT_NE(log.find(c.says), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_FALSE(std::filesystem::exists(r.dir + "/never.json")) << "nothing ran";
  }
}

// Files whose checksum holds but whose lines do not make a run: the reader checks every value.
TEST(ReplayTest, ValuesOutOfRangeAreRefusedEvenUnderAGoodChecksum) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    float dt;
    int screenW;
    vt::InputEvent event;
    const char* line;  // where the reader finds the fault
  };
  vt::InputEvent tap{vt::InputEventType::PointerDown, vt::Key::None, 0, 10, 20, false};
  vt::InputEvent badType = tap, badKey = tap, badX = tap;
  badType.type = vt::InputEventType(9);
  badKey.key = vt::Key(200);
  badX.x = nan;
  const Case cases[] = {
      {"a frame time that is no number", nan, 480, tap, "line 12 "},
      {"a negative frame time", -1, 480, tap, "line 12 "},
      {"no screen", 1.0f / 60, 0, tap, "line 12 "},
      {"an event of no kind", 1.0f / 60, 480, badType, "line 13 "},
      {"a key the game has not", 1.0f / 60, 480, badKey, "line 13 "},
      {"a pointer nowhere", 1.0f / 60, 480, badX, "line 13 "},
  };
  const std::string dir = TempDir();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/forged.replay";
    vt::Replay header;
    header.contentVersion = "0";
    vt::ReplayWriter w;
    std::string err;
    ASSERT_TRUE(w.Open(path, header, err)) << err;
    w.Frame(1.0f / 60, 1.0 / 60, 480, 800, {});
    w.Frame(c.dt, 1.0 / 60 + double(c.dt), c.screenW, 800, {c.event});
    ASSERT_TRUE(w.Finish());
    vt::Replay got;
    EXPECT_FALSE(vt::ReadReplay(path, got, err));
    EXPECT_NE(err.find(std::string("damaged: ") + c.line), std::string::npos) << err;
  }

  // The same writer with sound values reads back bit for bit.
  const std::string path = dir + "/sound.replay";
  vt::Replay header;
  header.contentVersion = "abc";
  header.seed = 18446744073709551615ull;
  header.store = {{"SaveCoin", true, -7, ""}, {"Name with space\n%", false, 0, "text with\tbytes %20"}};
  vt::ReplayWriter w;
  std::string err;
  ASSERT_TRUE(w.Open(path, header, err));
  w.Frame(0.0123456789f, 0.0123456789f, 640, 480, {tap});
  ASSERT_TRUE(w.Finish());
  vt::Replay got;
  ASSERT_TRUE(vt::ReadReplay(path, got, err)) << err;
  EXPECT_EQ(got.seed, header.seed);
  ASSERT_EQ(got.store.size(), 2u);
  EXPECT_EQ(got.store[0].number, -7);
  EXPECT_EQ(got.store[1].key, header.store[1].key);
  EXPECT_EQ(got.store[1].text, header.store[1].text);
  ASSERT_EQ(got.frames.size(), 1u);
  EXPECT_EQ(got.frames[0].dt, 0.0123456789f);
  EXPECT_EQ(got.frames[0].events[0].y, 20.0f);
}

}  // namespace
