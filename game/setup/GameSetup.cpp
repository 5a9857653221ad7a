#include "game/setup/GameSetup.h"

#include <filesystem>

#include "engine/anim/Animator.h"
#include "engine/app/Dump.h"
#include "engine/app/ScriptedInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/autoplay/AutoPlayer.h"
#include "engine/ui/UiText.h"
#include "game/core/GameLayers.h"
#include "game/core/GameMoments.h"
#include "game/core/GameSession.h"
#include "game/online/OnlineClient.h"
#include "game/run/HazardSweeper.h"
#include "game/run/LoadingBar.h"
#include "game/run/MenuScene.h"
#include "game/run/MessagePauseGame.h"
#include "game/run/MessageSaveMe.h"
#include "game/run/PageMainGame.h"
#include "game/run/RunDialogs.h"
#include "game/run/PlayHud.h"
#include "game/runner/CameraController.h"
#include "game/runner/HeroController.h"
#include "game/track/DailyTokenModels.h"
#include "game/track/TerrainController.h"
#include "game/track/TrackLoading.h"
#include "game/track/TrackSetup.h"
#include "game/vehicles/BoatController.h"
#include "game/vehicles/JetpackController.h"
#include "game/vehicles/SkisController.h"

namespace vt {

namespace {

constexpr const char* kRunnerPrefab = "Hero001";
constexpr const char* kMagnetPrefab = "ItemMagnet";
constexpr const char* kFlightLinesPrefab = "FlightLines";

nlohmann::json PickupRecord(const Modules& m) {
  nlohmann::json taken = nlohmann::json::object();
  for (int k = 0; k < kTypeItemsCount; ++k)
    if (m.itemsTaken[size_t(k)] > 0)
      taken[std::string(TypeItemsName(TypeItems(k)))] = m.itemsTaken[size_t(k)];
  return taken;
}

nlohmann::json PowerUpRecord(const Modules& m) {
  return {{"usePower", m.usePower},        {"useMagnet", m.useMagnet},   {"useXPoint", m.useXPoint},
          {"useDouble", m.useDouble},      {"useRocket", m.useRocket},   {"useJumper", m.useJumper},
          {"useCable", m.useCable},        {"useJetBall", m.useJetBall}, {"blueArrow", m.speedBuleArrow > 0},
          {"xPointPlayer", m.xPointPlayer}};
}

// The in-run display's read-outs as shown; empty texts where the ground has no display.
nlohmann::json HudRecord(PageMainGame& page) {
  const PlayHud* hud = page.GetComponent<PlayHud>();
  nlohmann::json timers = nlohmann::json::array();
  if (hud)
    for (const std::string& kind : hud->ShownTimers()) timers.push_back(kind);
  return {{"score", hud ? hud->ShownScore() : std::string()},
          {"coins", page.textCoinPlay ? page.textCoinPlay->text : std::string()},
          {"multiplier", hud ? hud->ShownMultiplier() : std::string()},
          {"timers", std::move(timers)}};
}

nlohmann::json RunnerRecord(const Modules& m) {
  GameObject* g = m.mainCharacter;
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

// The current page of the task list: its page, the ten done flags and the ten counters.
nlohmann::json TasksRecord(const TaskData& t) {
  nlohmann::json done = nlohmann::json::array(), counters = nlohmann::json::array();
  for (int slot = 0; slot < TaskData::kPageSize; ++slot) {
    done.push_back(t.listTask[size_t(slot)]);
    counters.push_back(t.countVar[size_t(t.pageTask * TaskData::kPageSize + slot)]);
  }
  return {{"page", t.pageTask}, {"done", done}, {"counters", counters}};
}

// A copy of a prefab the game cannot run without; a missing one is a content error, not a quiet gap.
GameObject* InstantiateRequired(GameContent& content, std::string_view name) {
  GameObject* copy = content.prefabs.Instantiate(name);
  if (!copy)
    content.errors.push_back(
        {"", std::string(name), "", "no prefab of this name is loaded; the game needs it", 0, true});
  return copy;
}

void Collect(GameContent& content, const std::vector<ContentError>& errors, size_t from) {
  content.errors.insert(content.errors.end(), errors.begin() + long(from), errors.end());
}

void Refuse(GameContent& content, std::string file, std::string object, std::string field, std::string what) {
  content.errors.push_back({std::move(file), std::move(object), std::move(field), std::move(what), 0, true});
}

// The runner the game cannot start without: its prefab, and the clip its run state plays.
GameObject* RequireRunner(GameContent& content, const std::string& contentDir) {
  const std::string characters = (std::filesystem::path(contentDir) / "characters").generic_string();
  GameObject* tpl = content.prefabs.Get(kRunnerPrefab);
  if (!tpl) {
    Refuse(content, characters, kRunnerPrefab, "",
           "no such character is loaded; the game needs it as its runner");
    return nullptr;
  }
  const std::string file(content.prefabs.FileOf(kRunnerPrefab));
  const HeroController* hero = tpl->GetComponent<HeroController>();
  const Animator* anim = tpl->GetComponent<Animator>();
  if (!hero || !anim) {
    Refuse(content, file, kRunnerPrefab, hero ? "Animator" : "HeroController",
           "the runner needs this component");
    return tpl;
  }
  auto controller = content.clips.FindController(anim->controller.name);
  const std::string clips = (std::filesystem::path(contentDir) / "clips").generic_string();
  if (!controller) {
    Refuse(content, file, kRunnerPrefab, "Animator.controller",
           "no animation controller \"" + anim->controller.name + "\" is loaded from " + clips);
    return tpl;
  }
  int state = controller->FindState(hero->aniRunNormal);
  if (state < 0) {
    Refuse(content, file, kRunnerPrefab, "HeroController.aniRunNormal",
           "the controller \"" + controller->name + "\" has no state \"" + hero->aniRunNormal + "\"");
    return tpl;
  }
  const AnimatorController::State& run = controller->states[size_t(state)];
  const std::string& clip = run.clip.empty() ? run.name : run.clip;
  if (!content.clips.FindClip(clip))
    Refuse(content, file, kRunnerPrefab, "HeroController.aniRunNormal",
           "the run clip \"" + clip + "\" is not loaded from " + clips);
  return tpl;
}

// Which flight runs, by its item kind's name, or null.
nlohmann::json FlightRecord(const Modules& m) {
  if (m.useRocket) return "jetpack";
  if (m.useCable) return "hoverbike";
  if (m.useJetBall) return "jetball";
  if (m.useJumper) return "trampoline";
  return nullptr;
}

// Every loaded template that carries T, in the order of their names.
template <class T>
std::vector<GameObject*> TemplatesWith(GameContent& content) {
  std::vector<GameObject*> found;
  for (const std::string& name : content.prefabs.Names())
    if (GameObject* t = content.prefabs.Get(name); t && t->GetComponent<T>()) found.push_back(t);
  return found;
}

void RosterVehicles(GameContent& content, Modules& m) {
  m.listSkisUse = TemplatesWith<SkisController>(content);
  m.listBoatUse = TemplatesWith<BoatController>(content);
  m.listJetpackUse = TemplatesWith<JetpackController>(content);
  m.itemCable = content.prefabs.Get("Cable");
  m.itemJetBall = content.prefabs.Get("JetBall");
}

void VehicleEffects(GameContent& content, Modules& m, GameObject* camera) {
  if (GameObject* streaks = content.prefabs.Instantiate("SpeedStreaks")) {
    streaks->SetParent(camera, false);
    streaks->SetActive(false);
    m.parSpeedFly = streaks;
  }
  if (GameObject* burst = content.prefabs.Instantiate("SkisBurst")) {
    burst->SetActive(false);
    m.parSkisCollider = burst;
  }
}

}  // namespace

GameContent::~GameContent() {
  if (world.Find<ClipLibrary>() == &clips) world.services().Set<ClipLibrary>(nullptr);
}

void LoadContent(GameContent& content, const std::string& contentDir,
                 const std::vector<std::string>& prefabFolders) {
  namespace fs = std::filesystem;
  content.clips.LoadFolder((fs::path(contentDir) / "clips").string(), &content.errors);
  content.world.services().Set<ClipLibrary>(&content.clips);
  size_t before = content.prefabs.errors().size();
  // Together, so the large folders are parsed while the small ones before them are built.
  std::vector<fs::path> folders;
  for (const std::string& folder : prefabFolders) folders.push_back(fs::path(contentDir) / folder);
  content.prefabs.LoadFolders(folders);
  Collect(content, content.prefabs.errors(), before);
}

bool GameContent::CanRun() const {
  for (const ContentError& e : errors)
    if (e.fatal) return false;
  return true;
}

void RegisterGameLabels() {
  for (std::string_view label : GameMoments::kLabels) RegisterFrameLabel(std::string(label));
}

void SetupGame(World& world, GameContent& content, const std::string& contentDir, GameGround ground,
               GameStart start) {
  namespace fs = std::filesystem;
  GameLayers::Register();
  GameSession& session = world.Get<GameSession>();
  Modules& m = session.modules;
  // The task list first: the stored state's load reads the task record through it.
  session.tasks.LoadCatalogue(fs::path(contentDir) / "tasks" / "catalogue.json", content.errors);
  // The stored state before anything reads it: the track starts from where the last run stopped.
  session.LoadDataSave();
  // The flag wins over what was stored.
  if (start.tutorial != GameStart::Tutorial::asSaved)
    m.gameGuide = start.tutorial == GameStart::Tutorial::yes ? "YES" : "NO";
  const bool onTrack = ground == GameGround::Track;
  LoadContent(content, contentDir, {"characters", "props", "vehicles", onTrack ? "terrains" : "testground"});
  // The roster's boards, boats and jetpacks, and the flight models the runner wears.
  RosterVehicles(content, m);

  // The main page and its container: the menu, the run and the pages after it.
  GameObject* mainGame = world.CreateObject("MainGame");
  m.containMainGame = mainGame;
  auto* page = mainGame->AddComponent<PageMainGame>();
  // A board's crash shield sweeps the hazards around the runner through it.
  mainGame->AddComponent<HazardSweeper>();
  // The autoplay bot, switched by --autoplay and the autoplay-on / autoplay-off actions.
  mainGame->AddComponent<AutoPlayer>()->playing = start.autoplay;

  // The online client: the server's exchanges, applied in its per-frame step.
  if (!start.server.empty()) m.SetServerBase(start.server);
  auto* online = world.CreateObject("LoadListEnemy")->AddComponent<OnlineClient>();
  online->serverLabel = start.serverLabel;
  online->repliesAtFixedFrames = start.repliesAtFixedFrames;
  page->rivalLoader = online;

  GameObject* sun = world.CreateObject("Sun");
  sun->transform().setEulerAngles({50, -30, 0});
  sun->AddComponent<Light>();

  if (!onTrack) InstantiateRequired(content, "TestGround");

  GameObject* runnerTemplate = RequireRunner(content, contentDir);
  if (!content.CanRun()) return;
  // Pickups: the magnet's model and the flight lines with the shared effect pools.
  m.itemMagnet = content.prefabs.Get(kMagnetPrefab);
  // The day's mission tokens and challenge letters: the models the track's tokens wear.
  if (const GameObject* tokens = content.prefabs.Get("DailyTokens")) DailyTokenModels::Assign(*tokens, m);
  if (onTrack) content.prefabs.Instantiate(kFlightLinesPrefab);
  // On the track the main page builds the runner from its template at every run reset.
  GameObject* runner = nullptr;
  if (onTrack) {
    m.listHeroUse = {runnerTemplate};
  } else {
    runner = content.prefabs.Instantiate(kRunnerPrefab);
    m.mainCharacter = runner;
  }

  GameObject* camObject = world.CreateObject("MainCamera");
  camObject->setTag("MainCamera");
  camObject->AddComponent<Camera>()->fieldOfView = 60;
  auto* follow = camObject->AddComponent<CameraController>();
  follow->originPoint = {0, 5.5f, -9.5f};
  follow->originAngle = {14, 0, 0};
  follow->timeFollow = follow->originTimeFollow = 0.12f;
  // The speed streaks of flights before the lens, and the flash of a board that takes a hit.
  VehicleEffects(content, m, camObject);

  RunDialogs dialogs;
  auto placeRunner = [runner, follow, &m] {
    if (!runner) return;
    if (auto* hero = runner->GetComponent<HeroController>()) hero->ReStart(m.pointHeroTerrain);
    follow->StartFollow(runner);
    follow->SnapToTarget();
  };
  if (onTrack) {
    // The pool builds one segment per physics step behind the loading bar; once the track is laid the
    // main page's first run reset opens the menu.
    MenuScene::Build(world, m, *page);
    // The continue offer, the key dialogs and the pause.
    dialogs = RunDialogs::Build(world, session, *page);
    page->pressPlayWhenReady = start.pressPlay;
    // The menu scene's chaser, police car and water path, and the camera rig they are seen from.
    page->enemyLeft = content.prefabs.Get("Chaser001");
    page->policeCar = content.prefabs.Get("PoliceCar");
    page->seaPath = content.prefabs.Get("SeaPath");
    page->parentCam = camObject;
    TrackBuild track = TrackSetup::BuildTrack(world, content.prefabs, contentDir, camObject);
    content.errors.insert(content.errors.end(), track.errors.begin(), track.errors.end());
    if (track.ok()) {
      track.loading->startPlay = false;
      track.loading->onLaid = [page, &content] {
        content.prefabs.FinishFreeing();
        page->ResetGame();
      };
      LoadingBar::Create(world, track.loading);
    } else {
      Refuse(content, (fs::path(contentDir) / "scenes").generic_string(), "", "",
             "the track has no scenes; nothing to run on");
    }
  } else {
    // No menu on the test ground: the run starts at once.
    content.prefabs.FinishFreeing();
    m.statusGame = StatusGame::play;
    placeRunner();
    GameMoments::Mark(world, GameMoments::kPlay);
  }

  if (Dump* dump = world.Find<Dump>()) {
    dump->Add("statusGame", [&m] { return nlohmann::json(int(m.statusGame)); });
    dump->Add("runner", [&m] { return RunnerRecord(m); });
    dump->Add("runsStarted", [&session] { return nlohmann::json(session.runsStarted); });
    dump->Add("runsEnded", [&session] { return nlohmann::json(session.runsEnded); });
    dump->Add("tasks", [&session] { return TasksRecord(session.tasks); });
    dump->Add("mission", [&m] {
      return nlohmann::json{{"record", m.dataMissionsUse},
                            {"collected", m.dataMissionsUse.empty() ? 0 : m.runItemMissions}};
    });
    dump->Add("challenge", [&m] {
      std::string word, got;
      if (!m.dataChallengeUse.empty())
        for (const std::string& l : m.listTextRequire) word += l;
      for (const std::string& l : m.listTextColect) got += l;
      return nlohmann::json{{"word", word}, {"collected", m.dataChallengeUse.empty() ? "" : got}};
    });
    dump->Add("page", [page] { return nlohmann::json(std::string(page->ShownPage())); });
    dump->Add("totalCoin", [&m] { return nlohmann::json(m.totalCoin); });
    dump->Add("totalScore", [&m] { return nlohmann::json(m.totalScore); });
    dump->Add("gameGuide", [&m] { return nlohmann::json(m.gameGuide); });
    dump->Add("stepGuide", [&m] { return nlohmann::json(m.stepGuide); });
    // Pickups and power-ups.
    dump->Add("coinPlayer", [&m] { return nlohmann::json(m.coinPlayer); });
    dump->Add("keysRun", [&m] { return nlohmann::json(m.keysRun); });
    dump->Add("itemsTaken", [&m] { return PickupRecord(m); });
    dump->Add("powerups", [&m] { return PowerUpRecord(m); });
    dump->Add("xPointSecretBox", [&m] { return nlohmann::json(m.xPointSecretBox); });
    dump->Add("totalSkis", [&m] { return nlohmann::json(m.totalSkis); });
    dump->Add("totalHeadStart", [&m] { return nlohmann::json(m.totalHeadStart); });
    dump->Add("totalScoreBooster", [&m] { return nlohmann::json(m.totalScoreBooster); });
    dump->Add("totalMysteryBox", [&m] { return nlohmann::json(m.totalMysteryBox); });
    dump->Add("totalWheelSpin", [&m] { return nlohmann::json(m.totalWheelSpin); });
    dump->Add("totalKey", [&m] { return nlohmann::json(m.totalKey); });
    // The runner's contacts: the last one's kind, the last crash and the stumbles; the chase distance.
    auto hero = [&m]() -> const HeroController* {
      return m.mainCharacter ? m.mainCharacter->GetComponent<HeroController>() : nullptr;
    };
    dump->Add("typeCollider", [hero] {
      const HeroController* h = hero();
      return h ? nlohmann::json(int(h->typeCollider)) : nlohmann::json();
    });
    dump->Add("lastCrash", [hero] {
      const HeroController* h = hero();
      return h && h->lastCrash >= 0 ? nlohmann::json(h->lastCrash) : nlohmann::json();
    });
    dump->Add("stumbles", [hero] {
      const HeroController* h = hero();
      return nlohmann::json(h ? h->stumbles : 0);
    });
    dump->Add("distanceEnemy", [&m] { return nlohmann::json(m.distanceEnemy()); });
    // The continue offer and the pause.
    dump->Add("timeSaveMe", [&m] { return nlohmann::json(m.timeSaveMe); });
    dump->Add("saveMeOpen", [offer = dialogs.saveMe] { return nlohmann::json(offer && offer->open()); });
    dump->Add("paused", [pause = dialogs.pause] { return nlohmann::json(pause && pause->Paused()); });
    dump->Add("timeScale", [&world] { return nlohmann::json(world.clock().timeScale); });
    dump->Add("online", [online, &m] {
      auto orNull = [](const std::string& s) { return s.empty() ? nlohmann::json(nullptr) : nlohmann::json(s); };
      return nlohmann::json{{"server", orNull(online->serverLabel)},
                            {"rivals", m.fbNameEnemy},
                            {"weekBest", m.totalScoreWeek},
                            {"mission", orNull(online->missionOfDay())},
                            {"challenge", orNull(online->challengeOfDay())},
                            {"pending", online->pending()}};
    });
    // The score side of the run and the in-run display's read-outs as they are shown.
    dump->Add("xPointPlayer", [&m] { return nlohmann::json(m.xPointPlayer); });
    dump->Add("countScoreUse", [&m] { return nlohmann::json(m.countScoreUse); });
    dump->Add("hud", [page] { return HudRecord(*page); });
    // The boards and flights.
    dump->Add("useSkis", [&m] { return nlohmann::json(m.useSkis); });
    dump->Add("useBoat", [&m] { return nlohmann::json(m.useBoat); });
    dump->Add("flight", [&m] { return FlightRecord(m); });
  }
}

void StopGame(World& world) {
  // Until a run ends in a game over, closing the program is where it stops. Closed before the run
  // began, the place stored last time stays.
  GameSession* session = world.Find<GameSession>();
  if (session && session->modules.statusGame == StatusGame::play)
    TerrainController::UpdateIndexRunTerrain(*session);
}

}  // namespace vt
