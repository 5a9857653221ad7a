// The real voltrush binary, headless: exit codes, the dump, and determinism.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/app/ProgramRun.h"

namespace {

using vt::test::Binary;
using vt::test::RunVoltrush;
using vt::test::Slurp;
using vt::test::TempDir;

// Starts the program through a shell and judges it by its exit status, its printed text and the
// JSON dump read back from disk. A completed run gives 0, a labelled moment that never comes gives
// 1 and refused flags give 2. Each test makes its own folders with TempDir, so progress stored by
// one test cannot change another.
TEST(ProgramTest, HeadlessRunWritesAValidDump) {
  std::string dir = TempDir();
  ASSERT_EQ(RunVoltrush("--headless --frames 600 --data-dir " + dir + " --dump " + dir + "/out.json"), 0);
  auto j = nlohmann::json::parse(Slurp(dir + "/out.json"));
  EXPECT_EQ(j["frame"], 600);
  // 600 frames in 10 seconds means steps of 1/60 second; the tolerance leaves room for rounding.
  EXPECT_NEAR(j["time"].get<double>(), 10.0, 1e-3);
}

TEST(ProgramTest, SameFlagsGiveByteIdenticalDumps) {
  // Two folders, so that the second run does not start from what the first one stored.
  std::string a = TempDir(), b = TempDir();
  // Loading, then five seconds of a run with lane changes, a jump, a tap and a roll.
  const std::string flags =
      " --headless --play --frames play+300 --seed 7 --date 2026-12-24T10:00:00"
      " --input \"play+30:left,play+60:up,play+90:tap 240 400,play+120:down,"
      "play+150:press 240 500,play+153:move 380 505,play+156:release 390 505\"";
  ASSERT_EQ(RunVoltrush(flags + " --data-dir " + a + " --dump " + a + "/d.json"), 0);
  ASSERT_EQ(RunVoltrush(flags + " --data-dir " + b + " --dump " + b + "/d.json"), 0);
  std::string da = Slurp(a + "/d.json"), db = Slurp(b + "/d.json");
  // Slurp gives an empty string for a file it cannot open, so two missing dumps would compare as
  // equal.
  EXPECT_FALSE(da.empty());
  EXPECT_EQ(da, db);
  auto j = nlohmann::json::parse(da);
  EXPECT_EQ(j["statusGame"], 2) << "the run is under way";
  EXPECT_EQ(j["runsStarted"], 1);
  EXPECT_EQ(j["page"], "containMainGame");
  EXPECT_GT(j["track"]["built"].get<int>(), 0);
}

TEST(ProgramTest, AMomentThatNeverComesStopsTheRunWithAMessage) {
  // Without --play the menu waits, so "play" never happens.
  std::string dir = TempDir(), out;
  EXPECT_EQ(RunVoltrush("--headless --frames play+10 --data-dir " + dir + " --dump " + dir + "/d.json", &out),
            1);
  EXPECT_NE(out.find("\"play\" never happened in 36000 frames"), std::string::npos) << out;
  auto j = nlohmann::json::parse(Slurp(dir + "/d.json"));
  // The dump is written even though the run ends with status 1.
  EXPECT_EQ(j["frame"], 36000);
  EXPECT_EQ(j["statusGame"], 0) << "the menu waited for a tap";
  EXPECT_EQ(j["runsStarted"], 0);
}

TEST(ProgramTest, ADamagedStoreIsMovedAsideAndTheGameRunsOn) {
  std::string dir = TempDir();
  {
    // The inner block closes the stream, so the bytes are on disk before the program opens the
    // file.
    std::ofstream junk(dir + "/preferences.db", std::ios::binary);
    junk << "this is not a database, just what a crash mid-write might leave";
  }
  std::string out;
  ASSERT_EQ(RunVoltrush("--headless --frames 30 --data-dir " + dir + " --dump " + dir + "/d.json", &out), 0)
      << out;
  EXPECT_TRUE(std::ifstream(dir + "/d.json").good());
  EXPECT_TRUE(std::ifstream(dir + "/preferences.db.corrupt-1").good()) << out;
}

TEST(ProgramTest, BadFlagsExitWithStatusTwoAndOneLine) {
  std::string dir = TempDir();
  // A data dir reached through a symlink loop, and one named through a file.
  std::filesystem::create_symlink(dir + "/loop", dir + "/loop");
  std::ofstream(dir + "/file") << "x";
  // The flags pass through a shell, so the value with blanks carries its own single quotes.
  const std::string bad[] = {
      "--nope",
      "--input 5:fly",
      "--frames x",
      "--frames play+9223372036854775807",
      "--date 2026-02-30T00:00:00",
      "--lang xx",
      "--input '1:tap inf 400'",
      "--demo --frames play+60",
      "--data-dir " + dir + "/loop/store",
      "--data-dir " + dir + "/file/store",
      "--data-dir " + dir + "/" + std::string(300, 'n'),
  };
  for (const std::string& flags : bad) {
    std::string out;
    // The flags under test come last, after sound ones, so some cases give --frames or --data-dir
    // a second time.
    EXPECT_EQ(RunVoltrush("--headless --frames 1 --data-dir " + dir + "/ok " + flags, &out), 2) << flags;
    // The message must be at the very start of the output, and with the count below it must be all
    // of it.
    EXPECT_EQ(out.rfind("voltrush: ", 0), 0u) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  }
  std::string out;
  EXPECT_EQ(RunVoltrush("--help", &out), 0);
  EXPECT_NE(out.find("--headless"), std::string::npos);
}

}  // namespace
