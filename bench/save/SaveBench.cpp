// A game over stores about ten checked values (coins, best score, the win record, the track's
// resting place ...). Each save alone is one committed transaction and one sync; a frame's batch
// makes them one. Run: build/release/bench/save/bench_save
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/Preferences.h"
#include "engine/scene/World.h"
#include "game/core/SaveLoadData.h"

namespace vt {
namespace {

constexpr const char* kGameOverKeys[] = {"SaveCoin",
                                         "SaveScore",
                                         "SaveBonusWinFirst",
                                         "SaveIndexTypeTerrain",
                                         "SaveIndexRunTerrain",
                                         "SavePointRunTerrain",
                                         "SavePointHeroTerrain",
                                         "SaveCodeRunTerrain",
                                         "SaveGameGuide",
                                         "SaveSkisUnlock"};

void GameOverSaves(benchmark::State& state, bool batched) {
  char tmpl[] = "/tmp/vt-bench-save-XXXXXX";
  const std::filesystem::path dir = mkdtemp(tmpl);
  Preferences prefs;
  if (!prefs.Open(dir / Preferences::kFileName)) {
    state.SkipWithError("no store");
    return;
  }
  World world;
  world.services().Set<Preferences>(&prefs);
  SaveLoadData save(world);
  save.SetKey("3f9a1");
  int run = 0;
  for (auto _ : state) {
    const std::string value = std::to_string(++run);  // a change every time, so every save writes
    std::optional<Preferences::Batch> frame;
    if (batched) frame.emplace(prefs);
    for (const char* key : kGameOverKeys) save.SaveData(key, value, true);
    if (frame) frame->Commit();
  }
  prefs.Close();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

void BM_GameOverEachSaveSynced(benchmark::State& state) { GameOverSaves(state, false); }
void BM_GameOverOneBatch(benchmark::State& state) { GameOverSaves(state, true); }
BENCHMARK(BM_GameOverEachSaveSynced)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameOverOneBatch)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vt

BENCHMARK_MAIN();
