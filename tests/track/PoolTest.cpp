/*
 * Checks the pool that prepares a hidden segment instance for each scene slot before a run. Scene
 * codes are matched to templates, one slot is handled per fixed step, and progress is the share of
 * slots done. A pool without slots is finished as soon as it starts, while bundle templates are
 * first resolved by name and wait for CallStart.
 */
#include <gtest/gtest.h>

#include "game/core/Modules.h"
#include "tests/track/TrackFixture.h"

namespace vt::test {
namespace {

TEST(TrackPool, BuildsOneInstancePerPhysicsStepAndReportsProgress) {
  TrackFixture f;
  f.AddTemplate({"A", 10});
  f.AddTemplate({"B", 20});
  GameObject* poolObject = f.world.CreateObject("Pool");
  auto* pool = poolObject->AddComponent<CreatePoolTerrains>();
  pool->listTypeTerrain = f.templates;
  // The same code twice and in two scenes gives separate instances; "Z" names no template.
  pool->listSceneTerrain = {{{"A", "B", "A"}}, {{"Z", "A"}}};
  pool->processLoad = 0.4f;
  EXPECT_FLOAT_EQ(pool->GetPercent(), 0.4f) << "before building, the download progress";
  pool->StartLoading();
  EXPECT_EQ(pool->GetIndexLoad(), 1);

  // Three slots and two slots make five steps of 1/5 each. The unknown Z uses up a step too, which
  // is why progress reaches 1.0 with only four instances built.
  std::vector<float> percents;
  for (int i = 0; i < 5; ++i) {
    f.world.Step(0.02f);  // exactly one fixed step
    percents.push_back(pool->GetPercent());
  }
  EXPECT_EQ(percents, (std::vector<float>{0.2f, 0.4f, 0.6f, 0.8f, 1.0f}));
  ASSERT_TRUE(pool->IsBuilt());
  ASSERT_EQ(pool->SceneCount(), 2);
  const auto& first = *pool->Scene(0);
  const auto& second = *pool->Scene(1);
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(first[0]->codeTerrain, "A");
  EXPECT_EQ(first[1]->codeTerrain, "B");
  EXPECT_NE(first[0], first[2]);
  EXPECT_EQ(second[0], nullptr) << "an unknown code leaves an empty entry";
  EXPECT_NE(second[1], first[0]);
  EXPECT_EQ(pool->BuiltCount(), 4);
  for (const auto* scene : {&first, &second})
    for (const TerrainInformation* t : *scene) {
      if (!t) continue;
      EXPECT_FALSE(t->gameObject().activeSelf()) << "built hidden";
      EXPECT_EQ(t->gameObject().parent(), poolObject);
      EXPECT_EQ(t->listDisplays.size(), 4u) << "two obstacles and two coins of the coin group";
      EXPECT_EQ(t->listInsteads.size(), 1u);
    }

  // Built once: a second start and more steps change nothing.
  size_t objects = f.world.objectCount();
  pool->CallStart();
  f.world.Step(0.02f);
  EXPECT_EQ(f.world.objectCount(), objects);
  EXPECT_EQ(pool->Scene(0), &first);
}

TEST(TrackPool, EmptyPoolIsBuiltAtOnce) {
  TrackFixture f;
  GameObject* poolObject = f.world.CreateObject("Pool");
  auto* pool = poolObject->AddComponent<CreatePoolTerrains>();
  // Two scenes without slots: the total is zero, yet progress must come out as 1, and no step is
  // run before the check.
  pool->listSceneTerrain = {{{}}, {{}}};
  pool->CallStart();
  EXPECT_TRUE(pool->IsBuilt());
  EXPECT_FLOAT_EQ(pool->GetPercent(), 1.0f);
  EXPECT_EQ(pool->SceneCount(), 2);
  EXPECT_EQ(pool->Scene(2), nullptr);
  EXPECT_EQ(pool->Scene(-1), nullptr);
}

TEST(TrackPool, BundleTemplatesAreLookedUpByName) {
  TrackFixture f;
  f.AddTemplate({"A", 10});
  auto* pool = f.world.CreateObject("Pool")->AddComponent<CreatePoolTerrains>();
  pool->useLocalAsset = false;
  pool->listNameTerrain = {"Seg_A", "Missing"};
  // The bundle is asked for the object name Seg_A, while scenes refer to the code A. A name it
  // does not know stays in the list as null, so entries keep the order of listNameTerrain.
  pool->bundleLookup = [&](std::string_view name) { return name == "Seg_A" ? f.templates[0] : nullptr; };
  pool->listSceneTerrain = {{{"A"}}};
  pool->StartLoading();
  EXPECT_EQ(pool->GetIndexLoad(), 0) << "a bundle is downloaded first; the loading page starts the build";
  pool->CallStart();
  EXPECT_EQ(pool->listTypeTerrain, (std::vector<GameObject*>{f.templates[0], nullptr}));
  f.world.Step(0.02f);
  ASSERT_TRUE(pool->IsBuilt());
  EXPECT_NE((*pool->Scene(0))[0], nullptr);
}

}  // namespace
}  // namespace vt::test
