/*
 * Assembles a playable test run: content is loaded, then the page, light, ground, runner and
 * camera are created, and the run starts without a menu. The objects that other code needs are
 * published through the static fields of Modules, which the dump callback also reads. Load errors
 * are gathered in content.errors and do not stop the setup, so a runner that could not be made is
 * tolerated as null.
 */
#include "app/GameSetup.h"

#include <filesystem>

#include "engine/app/Dump.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/GameLayers.h"
#include "game/core/GameMoments.h"
#include "game/core/Modules.h"
#include "game/run/PageMainGame.h"
#include "game/runner/CameraController.h"
#include "game/runner/HeroController.h"

namespace vt {

namespace {

// Looks the runner up again on each call, so the record shows its state at that moment. With no
// runner or no HeroController the record is a JSON null.
nlohmann::json RunnerRecord() {
  GameObject* g = Modules::mainCharacter;
  HeroController* hero = g ? g->GetComponent<HeroController>() : nullptr;
  if (!hero) return nullptr;
  Vec3 p = g->transform().position();
  return {{"x", p.x},
          {"y", p.y},
          {"lane", hero->numberLaneNew},
          {"statusHero", int(hero->statusHero)},
          {"typeAniRun", int(hero->typeAniRun)},
          {"isDown", hero->isDown},
          {"checkFalling", hero->checkFalling},
          {"doneJumpHero", hero->doneJumpHero}};
}

// Copies only the errors added since index from: with 2 before a load and 5 after it, entries 2, 3
// and 4 are taken, so earlier ones are not reported twice.
void Collect(GameContent& content, const std::vector<ContentError>& errors, size_t from) {
  for (size_t i = from; i < errors.size(); ++i) content.errors.push_back(errors[i].Line());
}

}  // namespace

void LoadContent(GameContent& content, const std::string& contentDir, const std::vector<std::string>& prefabFolders) {
  namespace fs = std::filesystem;
  std::vector<std::string> clipErrors;
  content.clips.LoadFolder((fs::path(contentDir) / "clips").string(), &clipErrors);
  for (auto& e : clipErrors) content.errors.push_back(e);
  // This points at a member of content, so content must outlive every use of the current library.
  ClipLibrary::SetCurrent(&content.clips);
  size_t before = content.prefabs.errors().size();
  for (const std::string& folder : prefabFolders) content.prefabs.LoadFolder(fs::path(contentDir) / folder);
  Collect(content, content.prefabs.errors(), before);
}

// Needs no World, so it can run before the flags are parsed, when label names must already be
// known.
void RegisterGameLabels() { GameMoments::RegisterLabels(); }

void SetupGame(World& world, GameContent& content, const std::string& contentDir) {
  namespace fs = std::filesystem;
  GameLayers::Register();

  LoadContent(content, contentDir, {"characters", "testground"});

  // The in-run page and its container; the menu pages join it with the run lifecycle.
  GameObject* mainGame = world.CreateObject("MainGame");
  Modules::containMainGame = mainGame;
  mainGame->AddComponent<PageMainGame>();

  GameObject* sun = world.CreateObject("Sun");
  sun->transform().setEulerAngles({50, -30, 0});
  sun->AddComponent<Light>();

  content.prefabs.Instantiate("TestGround");

  GameObject* runner = content.prefabs.Instantiate("Hero001");
  Modules::mainCharacter = runner;

  GameObject* camObject = world.CreateObject("MainCamera");
  camObject->setTag("MainCamera");
  camObject->AddComponent<Camera>()->fieldOfView = 60;
  auto* follow = camObject->AddComponent<CameraController>();
  follow->originPoint = {0, 5.5f, -9.5f};
  follow->originAngle = {14, 0, 0};
  follow->timeFollow = follow->originTimeFollow = 0.12f;

  // No menu yet: the run starts at once.
  Modules::statusGame = StatusGame::play;
  // The restart comes before the camera is attached and snapped, so the camera lines up with the
  // runner's starting place, not the one it was instantiated at.
  if (runner) {
    if (auto* hero = runner->GetComponent<HeroController>()) hero->ReStart(0);
    follow->StartFollow(runner);
    follow->SnapToTarget();
  }
  GameMoments::Mark(GameMoments::kPlay);

  // The lambda reads the status when it is called, not the value set above.
  Dump::Get().Add("statusGame", [] { return nlohmann::json(int(Modules::statusGame)); });
  Dump::Get().Add("runner", RunnerRecord);
}

}  // namespace vt
