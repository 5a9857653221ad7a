// A player's coins survive the game being killed at any moment: a child process saves in a loop
// and is killed with SIGKILL at random points; every value found has its matching copy, and
// nothing acknowledged is lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "engine/platform/Preferences.h"
#include "engine/scene/World.h"
#include "game/core/SaveForms.h"
#include "game/core/SaveLoadData.h"
#include "tests/platform/ScratchDir.h"

namespace vt {
namespace {

constexpr const char* kKey = "3f9a1";

int32_t Stored(SaveLoadData& save, const char* key) {
  return SaveForms::LoadInt(key, save.LoadData(key, true), 0);
}

// Saves ever larger coin counts, every third one together with a second value in one batch,
// and writes each acknowledged count to `ack`. Never returns.
[[noreturn]] void SaveForever(const std::filesystem::path& file, int ack) {
  Preferences prefs;
  if (!prefs.Open(file)) _exit(2);
  World world;
  world.services().Set<Preferences>(&prefs);
  SaveLoadData save(world);
  save.SetKey(kKey);
  for (int32_t coins = Stored(save, "SaveCoin") + 1;; ++coins) {
    const std::string text = std::to_string(coins);
    bool durable;
    if (coins % 3 == 0) {
      Preferences::Batch frame(prefs);
      save.SaveData("SaveCoin", text, true);
      save.SaveData("SaveKey", text, true);
      durable = frame.Commit();
    } else {
      durable = save.SaveData("SaveCoin", text, true);
    }
    if (durable && write(ack, &coins, sizeof coins) != sizeof coins) _exit(3);
  }
}

TEST(SaveDurability, KilledMidSaveKeepsTheLastAcknowledgedValueWithItsCopy) {
  ScratchDir dir;
  const std::filesystem::path file = dir / "preferences.db";
  std::mt19937 rng(13);
  int32_t floor = 0;  // the highest count ever acknowledged
  for (int round = 0; round < 12; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      SaveForever(file, fds[1]);
    }
    close(fds[1]);
    const int waitAcks = std::uniform_int_distribution<int>(1, 25)(rng);
    int32_t last = floor, got = 0;
    for (int i = 0; i < waitAcks && read(fds[0], &got, sizeof got) == sizeof got; ++i) last = got;
    usleep(useconds_t(std::uniform_int_distribution<int>(0, 3000)(rng)));  // somewhere inside a save
    kill(child, SIGKILL);
    while (read(fds[0], &got, sizeof got) == sizeof got) last = got;  // acknowledged before the kill
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself with " << WEXITSTATUS(status);

    Preferences prefs;
    ASSERT_TRUE(prefs.Open(file));
    World world;
    world.services().Set<Preferences>(&prefs);
    SaveLoadData save(world);
    save.SetKey(kKey);
    const std::string plain = prefs.GetString("SaveCoin");
    ASSERT_FALSE(plain.empty()) << "round " << round << ": nothing stored";
    ASSERT_EQ(save.LoadData("SaveCoin", true), plain) << "round " << round << ": a value without its copy";
    const int32_t coins = Stored(save, "SaveCoin");
    EXPECT_GE(coins, last) << "round " << round << ": an acknowledged save was lost";
    EXPECT_LE(coins, last + 1) << "round " << round << ": more than the save in flight";
    // A batch commits its values together: a count made in one has its partner beside it.
    if (coins % 3 == 0) {
      EXPECT_EQ(Stored(save, "SaveKey"), coins) << "round " << round;
    }
    floor = coins;
  }
}

}  // namespace
}  // namespace vt
