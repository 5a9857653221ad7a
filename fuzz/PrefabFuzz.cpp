// Feeds arbitrary bytes to the content reader as a prefab file and as a scene file, with every
// component type the game registers, then copies what was built and tears the world down. The
// World is composed as the game composes one: its session first, so game components find it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/content/PrefabLibrary.h"
#include "engine/content/Scene.h"
#include "engine/scene/World.h"
#include "game/core/GameSession.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  vt::GameSession session;
  vt::World world;
  session.AttachTo(world);
  vt::PrefabLibrary prefabs(world);
  if (prefabs.AddText("fuzz.json", text)) {
    prefabs.ResolveReferences();
    for (const std::string& name : prefabs.Names()) prefabs.Instantiate(name);
  }
  vt::Scene::LoadText(world, "fuzz-scene.json", text, &prefabs);
  return 0;
}
