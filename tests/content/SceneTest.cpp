// Scene files: root objects brought into the scene awake and wired, prefab copies, extra data.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/PrefabLibrary.h"
#include "engine/content/Scene.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/content/TestComponents.h"

namespace vt {
namespace {

using test::FakeSphere;
using test::Track;

// The tag and the radius of 0.3 are both set here because they differ from what a plain object
// has: FakeSphere starts at 0.5, so a copy showing 0.3 must have taken it from the prefab.
const char* kCoin = R"({"name": "Coin", "tag": "Coin", "collider": {"type": "sphere", "radius": 0.3}})";

// A prefab is named in two ways here: as the value of Track's coin field, which refers to the
// prefab itself, and as a root object, which makes a copy with its own name, position and layer.
// Track's target names a child listed after the component, so it can only be bound once the
// children exist.
const char* kScene = R"({
  "name": "Main",
  "objects": [
    {"name": "Game", "components": [{"type": "Track", "fields": {"length": 5, "target": "Camera",
                                                                  "coin": {"prefab": "Coin"}}}],
     "children": [{"name": "Camera", "position": [0, 3, -6]}]},
    {"prefab": "Coin", "name": "BonusCoin", "position": [1, 2, 3], "layer": "Ground"}
  ],
  "extra": {"music": "menu", "lanes": 3}
})";

TEST(SceneFileTest, RootsAreSceneObjectsWokenWithTheirValues) {
  World world;
  PrefabLibrary lib(world);
  ASSERT_TRUE(lib.AddText("Coin.json", kCoin));
  lib.ResolveReferences();

  Scene scene = Scene::LoadText(world, "main.json", kScene, &lib);
  EXPECT_TRUE(scene.errors().empty());
  EXPECT_EQ(scene.name(), "Main");
  ASSERT_EQ(scene.roots().size(), 2u);
  EXPECT_EQ(scene.extra().value("music", ""), "menu");
  EXPECT_EQ(scene.extra().value("lanes", 0), 3);

  GameObject* game = scene.roots()[0];
  EXPECT_FALSE(game->isTemplate());
  EXPECT_EQ(world.Find("Game/Camera"), game->FindByPath("Camera"));
  auto* t = game->GetComponent<Track>();
  ASSERT_NE(t, nullptr);
  // Three outcomes stay apart here: 5 if the fields were set before waking, 10 if Track woke with
  // its default, -1 if it never woke.
  EXPECT_EQ(t->lengthAtAwake, 5.0f);
  EXPECT_EQ(t->targetAtAwake, game->FindByPath("Camera"));
  // A prefab value points at the library's own object, not at a copy of it.
  EXPECT_EQ(t->coin.ptr, lib.Get("Coin"));

  GameObject* bonus = scene.roots()[1];
  EXPECT_EQ(bonus->name(), "BonusCoin");
  EXPECT_EQ(bonus->tag(), "Coin");
  // The name "Ground" becomes 8 through the table entry made in TestComponents.cpp.
  EXPECT_EQ(bonus->layer(), 8);
  EXPECT_EQ(bonus->transform().localPosition(), Vec3(1, 2, 3));
  ASSERT_NE(bonus->GetComponent<FakeSphere>(), nullptr);
  EXPECT_EQ(bonus->GetComponent<FakeSphere>()->radius, 0.3f);
  EXPECT_EQ(lib.Get("Coin")->name(), "Coin");  // the copy's overrides leave the prefab alone

  // The templates the scene was built from go away at the end of the frame.
  world.Step(0.02f);
  // The prefab held by the library is counted too, so the total is 4 rather than the scene's own
  // 3.
  EXPECT_EQ(world.objectCount(), 1u + 2u + 1u);  // Coin prefab, Game and Camera, BonusCoin
}

TEST(SceneFileTest, ProblemsAreReportedAndTheRestLoads) {
  struct Case {
    const char* what;
    const char* text;
    bool withLibrary;
    // The whole expected message, or empty for the malformed text, where only the reported line
    // number is checked.
    std::string line;
    size_t roots;
  } cases[] = {
      {"copy without a library", R"({"objects": [{"prefab": "Coin"}, {"name": "A"}]})", false,
       "s.json: prefab: copies of other prefabs (\"Coin\") can only be placed in scenes", 1},
      {"copy of a prefab not loaded", R"({"objects": [{"prefab": "Gem"}, {"name": "A"}]})", true,
       "s.json: prefab: no prefab named \"Gem\" is loaded", 1},
      {"prefab value not loaded", R"({"objects": [{"name": "A", "components": [{"type": "Track",
         "fields": {"coin": {"prefab": "Gem"}}}]}]})",
       true, "s.json: A: Track.coin: no prefab named \"Gem\" is loaded", 1},
      {"unknown scene member", R"({"objects": [], "object": []})", true, "s.json: object: unknown member", 0},
      {"objects not a list", R"({"objects": {}})", true,
       "s.json: objects: expected a list of objects, got an object", 0},
      {"malformed", "{\"objects\": [\n{\"name\": \"A\"}\n", true, "", 0},
  };
  for (const Case& c : cases) {
    // Each case gets its own world and library, so objects and errors from one can't reach the
    // next.
    World world;
    PrefabLibrary lib(world);
    ASSERT_TRUE(lib.AddText("Coin.json", kCoin));
    Scene scene = Scene::LoadText(world, "s.json", c.text, c.withLibrary ? &lib : nullptr);
    // Exactly one error is expected, and the assertion also guards the errors()[0] reads below.
    ASSERT_EQ(scene.errors().size(), 1u) << c.what;
    if (!c.line.empty()) {
      EXPECT_EQ(scene.errors()[0].Line(), c.line) << c.what;
    } else {
      EXPECT_EQ(scene.errors()[0].line, 3) << c.what;
    }
    EXPECT_EQ(scene.roots().size(), c.roots) << c.what;
  }
}

}  // namespace
}  // namespace vt
