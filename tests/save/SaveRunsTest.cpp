// Headless runs of the real program one after another on one data dir: what one run stores, the
// next one starts from.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "engine/platform/Preferences.h"
#include "engine/scene/World.h"
#include "game/core/SaveForms.h"
#include "game/core/SaveLoadData.h"

namespace vt {
namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class SaveRuns : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vt-saveruns-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    dir = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // A headless run on the data dir; its dump.
  nlohmann::json Run(const std::string& flags, const std::string& name) {
    const std::string dump = dir + "/" + name + ".json";
    const std::string cmd = std::string(VT_BINARY_DIR) + "/app/voltrush --headless --data-dir " + dir +
                            " --dump " + dump + " " + flags + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return nlohmann::json::parse(Slurp(dump), nullptr, false);
  }

  // The store as the game on this device reads it.
  struct Store {
    explicit Store(const std::string& dir) {
      EXPECT_TRUE(prefs.Open(std::filesystem::path(dir) / Preferences::kFileName));
      world.services().Set<Preferences>(&prefs);
      save.SetKey(Slurp(dir + "/device-id").substr(0, SaveLoadData::kDeviceKeyLength));
    }
    std::string Load(const char* key) { return save.LoadData(key, true); }
    Preferences prefs;
    World world;
    SaveLoadData save{world};
  };

  std::string dir;
};

TEST_F(SaveRuns, TheNextRunStartsWhereTheLastStoppedInTheLanguageItChose) {
  Run("--play --seed 5 --frames play+600 --lang fr", "first");
  std::string codes;
  {
    Store store(dir);
    codes = store.Load("SaveCodeRunTerrain");
    EXPECT_NE(codes, "") << "the resting place is kept when the program ends";
    EXPECT_NE(store.Load("SaveIndexRunTerrain"), "");
    EXPECT_EQ(store.Load("SaveSetLanguage"), "FR");
    EXPECT_EQ(store.Load("SaveCheckLanguage"), "0");
  }
  Run("--seed 6 --frames 40", "loading");  // closed before its run began
  EXPECT_EQ(Store(dir).Load("SaveCodeRunTerrain"), codes) << "a run that never began moves nothing";
  nlohmann::json second = Run("--play --seed 6 --frames play+1 --lang de", "second");
  std::vector<std::string> shown = second["track"]["codesOnShow"].get<std::vector<std::string>>();
  std::vector<std::string> stored = SaveForms::SplitList(codes);
  ASSERT_GE(shown.size(), 1u);
  shown.resize(std::min(shown.size(), stored.size()));
  stored.resize(shown.size());
  EXPECT_EQ(shown, stored) << "the track is laid again from the codes it stopped on";
  Store store(dir);
  EXPECT_EQ(store.Load("SaveSetLanguage"), "FR") << "a German device does not undo the choice";
}

TEST_F(SaveRuns, AStoredEndOfTheTutorialHoldsAtTheNextRun) {
  const std::string flags = "--play --seed 3 --frames play+300";
  EXPECT_EQ(Run(flags, "tutorial")["scorePlayer"].get<double>(), 0.0) << "the tutorial run scores nothing";
  {
    Store store(dir);
    ASSERT_TRUE(store.save.SaveData("SaveGameGuide", "NO", true));
  }
  EXPECT_GT(Run(flags, "after")["scorePlayer"].get<double>(), 0.0);
  Store store(dir);
  EXPECT_EQ(store.Load("SaveGameGuide"), "NO");
}

TEST_F(SaveRuns, ATutorialRunThatEndsIsStoredAsDone) {
  // Two lanes to the right on the wide station run into the buffer where it narrows: the run ends in
  // a crash, and the first-play bonus that follows is closed with its button.
  const std::string flags =
      "--play --seed 1 --frames play+1100 --input \"play+320:right,play+335:right,play+1050:tap 240 520\"";
  nlohmann::json first = Run(flags, "falls");
  EXPECT_EQ(first["runsEnded"], 1);
  EXPECT_EQ(first["page"], "containAchievement");
  EXPECT_EQ(Store(dir).Load("SaveGameGuide"), "NO");
  EXPECT_EQ(Run("--play --seed 3 --frames play+300", "next")["gameGuide"], "NO");
}

TEST_F(SaveRuns, AWindowedRunKilledMidRunKeepsWhatItStored) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  const std::string binary = std::string(VT_BINARY_DIR) + "/app/voltrush";
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    execl(binary.c_str(), binary.c_str(), "--data-dir", dir.c_str(), "--lang", "fr", "--seed", "4",
          "--window", "320x240", static_cast<char*>(nullptr));
    _exit(127);
  }
  // Wait until the game has stored its start (the language it chose and the day) and played on a
  // while. A sanitized build on a busy machine can take long to get there: the wait is generous.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  bool started = false;
  while (!started && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Store store(dir);
    started = store.Load("SaveCheckLanguage") == "0" && store.Load("SaveOldDay") != "";
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(started) << "the game never stored its start";
  ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended by itself: " << WEXITSTATUS(status);

  Store store(dir);
  EXPECT_TRUE(store.prefs.movedAside().empty()) << "the store is whole";
  EXPECT_EQ(store.Load("SaveSetLanguage"), "FR");
  EXPECT_EQ(store.Load("SaveSensitivity"), "92");
  EXPECT_NE(store.Load("SaveOldDay"), "");
  EXPECT_EQ(store.prefs.GetInt("SaveVersionCode"), 1);
}

}  // namespace
}  // namespace vt
