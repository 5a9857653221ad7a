/*
 * Builds a small track by hand and gives tests short ways to run and inspect it. AddTemplate
 * collects segment templates; Build hands them to a pool, steps the World until the pool is filled
 * and then adds the generator. Templates therefore have to be added before Build. CodesOnShow and
 * BackToBack read the generator's list through the pointer that Build sets, so they come after it.
 */
#include "tests/track/TrackFixture.h"

#include <cmath>

namespace vt::test {

TrackFixture::TrackFixture() {
  session.AttachTo(world);
  m.gameGuide = "NO";
  world.services().Set<Random>(&random);
}

TrackFixture::~TrackFixture() = default;

void TrackFixture::AddTemplate(const SegmentDef& s) {
  GameObject* t = world.CreateTemplate("Seg_" + s.code);
  auto* info = t->AddComponent<TerrainInformation>();
  info->codeTerrain = s.code;
  info->lengthTerrain = s.length;
  info->listTerrainRan = s.variants;
  info->percentRan = s.percentRan;
  info->supportMenu = s.supportMenu;
  GameObject* displays = world.CreateTemplate("Displays", t);
  GameObject* insteads = world.CreateTemplate("Insteads", t);
  GameObject* coins = world.CreateTemplate("Coins", t);
  for (int i = 0; i < 2; ++i)
    world.CreateTemplate("Obstacle" + std::to_string(i), displays)
        ->transform()
        .setLocalPosition({5.0f * i, 0, 1});
  world.CreateTemplate("Other", insteads)->SetActive(false);
  GameObject* group = world.CreateTemplate("Line", coins);
  for (int i = 0; i < 2; ++i)
    world.CreateTemplate("Coin", group)->transform().setLocalPosition({0, 1, 2.0f * i});
  info->containDisplays = displays;
  info->containInsteads = insteads;
  info->coinDisplays = coins;
  // The order of the AddTemplate calls becomes the order of the pool's listTypeTerrain.
  templates.push_back(t);
}

void TrackFixture::Build(const std::vector<SceneDef>& scenes, int front, int back, float destan) {
  poolObject = world.CreateObject("PoolTerrains");
  pool = poolObject->AddComponent<CreatePoolTerrains>();
  pool->listTypeTerrain = templates;
  for (const SceneDef& s : scenes) pool->listSceneTerrain.push_back({s.codes});
  m.poolTerrains = poolObject;
  pool->CallStart();
  // The pool fills over several steps, and the guard keeps one that never finishes from hanging
  // the test.
  for (int guard = 0; !pool->IsBuilt() && guard < 10000; ++guard) world.Step(0.02f);

  // The generator is created only now, so its first step comes after the pool has been filled.
  GameObject* cam = world.CreateObject("MainCamera");
  track = cam->AddComponent<TerrainController>();
  track->maxShowTerrainFront = front;
  track->maxShowTerrainBack = back;
  track->destanShowMore = destan;
  track->poolTerrains = pool;
  // A scene's place in this list is also its index in the pool, so scenes set as normal, bonus,
  // normal give the normal indices 0 and 2 and the bonus index 1.
  for (size_t i = 0; i < scenes.size(); ++i) {
    std::vector<int>& set = scenes[i].set == SceneDef::normal  ? track->listIndexScenesNormal
                            : scenes[i].set == SceneDef::bonus ? track->listIndexScenesBonus
                                                               : track->listIndexScenesTemple;
    set.push_back(int(i));
  }
  world.Step(0.0f);  // starts the generator
}

void TrackFixture::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) world.Step(dt);
}

std::vector<std::string> TrackFixture::CodesOnShow() const {
  std::vector<std::string> codes;
  for (const TerrainInformation* t : track->listShowTerrain) codes.push_back(t->codeTerrain);
  return codes;
}

::testing::AssertionResult TrackFixture::BackToBack() const {
  const auto& list = track->listShowTerrain;
  for (size_t i = 1; i < list.size(); ++i) {
    // These are centres, so two segments of length 10 must be 10 apart, and lengths 10 and 6 must
    // be 8 apart, with the sign taken from runFront.
    float a = list[i - 1]->transform().position().z, b = list[i]->transform().position().z;
    float want = float(track->runFront) * 0.5f * (list[i - 1]->lengthTerrain + list[i]->lengthTerrain);
    if (std::fabs((b - a) - want) > 1e-3f)
      return ::testing::AssertionFailure()
             << "segments " << i - 1 << " (" << list[i - 1]->codeTerrain << " at " << a << ") and " << i
             << " (" << list[i]->codeTerrain << " at " << b << ") are " << (b - a) << " apart, want " << want;
    Vec3 p = list[i]->transform().position();
    // Sideways and vertical positions are compared exactly, while the distance along z may be off
    // by 0.001.
    if (p.x != 0 || p.y != 0)
      return ::testing::AssertionFailure() << "segment " << i << " shifted off the axis";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace vt::test
