#include "game/run/PageMainGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/input/InputQueue.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Adverts.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/core/GameMoments.h"
#include "game/core/Modules.h"
#include "game/online/OnlineClient.h"
#include "game/run/ButtonStatus.h"
#include "game/run/ColorBGWinLose.h"
#include "game/run/PageHighScore.h"
#include "game/run/PlayHud.h"
#include "game/run/StandInPage.h"
#include "game/runner/CameraController.h"
#include "game/runner/EnemyController.h"
#include "game/runner/HeroController.h"
#include "game/runner/ShadowFixed.h"
#include "game/tasks/MessageTaskController.h"
#include "game/text/TextTable.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"

namespace vt {

namespace {
// The runner's body takes the place its transform was given, instead of putting it back.
void Teleported(World& world, GameObject* runner) {
  if (PhysicsWorld* physics = world.Find<PhysicsWorld>()) physics->MarkTeleported(*runner);
}
constexpr std::string_view kLeft = "left", kRight = "right", kUp = "up", kDown = "down";
}  // namespace

void PageMainGame::Awake() {
  input_ = world().Find<InputQueue>();
  Modules& m = modules();
  m.pageMainGame = this;
  // The player's sensitivity moves both swipe thresholds off the page's own.
  float d = float(m.SwipeOffset());
  minSwipeDistY = originSwipeDistY + d;
  minSwipeDistX = originSwipeDistX + d;
}

void PageMainGame::Start() {
  session_(*this).runEnder.Register(this);
  // The menu counters' rise effect.
  InvokeRepeating("EffectAddSkisKeys", 2, 2);
}

void PageMainGame::OnDestroy() {
  if (modules().pageMainGame == this) modules().pageMainGame = nullptr;
  session_(*this).runEnder.Clear(this);
}

HeroController* PageMainGame::Runner() {
  // Resolved again only when the runner object changes; the id tells a new object that happens
  // to take a freed one's address.
  GameObject* now = modules().mainCharacter;
  if (now != runnerObject_ || (now && now->instanceId() != runnerId_)) {
    runnerObject_ = now;
    runnerId_ = now ? now->instanceId() : 0;
    runner_ = now ? now->GetComponent<HeroController>() : nullptr;
  }
  return runnerObject_ && !runnerObject_->destroyed() ? runner_ : nullptr;
}

void PageMainGame::InputButtonDown(Vec2 pointer) {
  float now = float(world().clock().time);
  pressDown += 1;
  if (pressDown == 1) {
    oldTimeTap = now;
  } else {
    if (now - oldTimeTap <= doubleTapTime) UseHoverboard();
    pressDown = 0;
  }
  startPos = pointer;
  firstSwipe = true;
}

void PageMainGame::InputButtonUp() {
  firstSwipe = false;
  oldSwipe = {};
}

void PageMainGame::InputButtonStay(Vec2 pointer) {
  if (!firstSwipe) return;
  Vec2 ref = modules().KTCScenes;
  // Without an input queue the screen is the reference one.
  float screenW = input_ ? float(input_->screenWidth()) : ref.x;
  float screenH = input_ ? float(input_->screenHeight()) : ref.y;
  float offX = pointer.x - startPos.x, offY = pointer.y - startPos.y;
  float dx = std::fabs(offX), dy = std::fabs(offY);
  std::string_view dir;
  if (dx > dy) {
    if (dx > minSwipeDistX * screenW / ref.x) dir = offX > 0 ? kRight : (offX < 0 ? kLeft : "");
  } else if (dy > minSwipeDistY * screenH / ref.y) {
    dir = offY > 0 ? kUp : (offY < 0 ? kDown : "");
  }
  if (!dir.empty()) Swipe(dir);
}

void PageMainGame::Swipe(std::string_view dir) {
  // A drag over a dialog of the stopped game (the pause) must not change the runner's lane.
  if (world().clock().timeScale == 0) return;
  bool checkMoreMove = oldSwipe.empty();
  if (HeroController* hero = Runner()) {
    if (dir == kRight)
      hero->MoveRight(checkMoreMove);
    else if (dir == kLeft)
      hero->MoveLeft(checkMoreMove);
    else if (dir == kUp)
      hero->MoveUp(checkMoreMove);
    else
      hero->MoveDown(checkMoreMove);
  }
  oldSwipe = dir;
  firstSwipe = false;
  pressDown = 0;  // a swipe cancels a pending double tap
}

void PageMainGame::ReadPointer(const InputQueue& in) {
  float h = float(in.screenHeight());
  auto toPage = [h](float x, float y) { return Vec2{x, h - y}; };  // window y grows down
  bool stayed = false;
  for (const InputEvent& e : in.events()) {
    switch (e.type) {
      case InputEventType::PointerDown:
        InputButtonDown(toPage(e.x, e.y));
        stayed = false;
        break;
      case InputEventType::PointerMove:
        InputButtonStay(toPage(e.x, e.y));
        stayed = true;
        break;
      case InputEventType::PointerUp:
        // The drag up to the release point counts before the finger leaves.
        InputButtonStay(toPage(e.x, e.y));
        InputButtonUp();
        stayed = true;
        break;
      default:
        break;
    }
  }
  if (!stayed && in.pointerHeld()) InputButtonStay(toPage(in.pointerX(), in.pointerY()));
}

void PageMainGame::ReadKeys(const InputQueue& in) {
  HeroController* hero = Runner();
  // Only the first match acts. Escape belongs to the pause and settings pages, which read it
  // themselves; it still takes the frame's key so a move never rides along with it.
  if (in.KeyDown(Key::Escape)) return;
  if (in.KeyDown(Key::Up) || in.KeyDown(Key::W)) {
    if (hero) hero->MoveUp(true);
  } else if (in.KeyDown(Key::Down) || in.KeyDown(Key::S)) {
    if (hero) hero->MoveDown(true);
  } else if (in.KeyDown(Key::Left) || in.KeyDown(Key::A)) {
    if (hero) hero->MoveLeft(true);
  } else if (in.KeyDown(Key::Right) || in.KeyDown(Key::D)) {
    if (hero) hero->MoveRight(true);
  } else if (in.KeyDown(Key::Space)) {
    UseHoverboard();
  }
}

void PageMainGame::Update() {
  // The pause: a lost focus, Escape or the gamepad's Start in play.
  if (input_ && input_->Has(InputEventType::FocusLost)) HandleFocusLost();
  // While the clock is frozen (pause, resume count) presses still count, but no swipe is waiting.
  if (world().clock().timeScale == 0) {
    if (input_) ReadPointer(*input_);
    firstSwipe = false;
    oldSwipe = {};
    return;
  }
  if (input_) {
    if (input_->KeyDown(Key::Escape)) {
      // Escape belongs to the dialog that is open: the frame ends here.
      if (!CheckNoMessageShow()) return;
      ButtonPauseGameClick();
    }
    ReadPointer(*input_);
    ReadKeys(*input_);
  }
  float dt = world().clock().deltaTime;
  if (pressPlayWhenReady && menuReady_ && buttonPlay && modules().statusGame == StatusGame::menu &&
      buttonPlay->gameObject().activeInHierarchy()) {
    pressPlayWhenReady = false;
    buttonPlay->Click();
  }
  if (mesAniStart) UpdateStartScene(dt);
  CarryMenuProps();
  if (containUIMenu && containUIMenu->activeInHierarchy()) {
    UpdateIdleTrick(dt);
    RefreshCounters();
  }
  if (textCoinPlay && modules().coinPlayer != shownCoinPlay_) {
    shownCoinPlay_ = modules().coinPlayer;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", shownCoinPlay_);
    textCoinPlay->text = buf;
  }
  // The weekly reward, once the server confirmed the claim.
  PayWeekReward();
}

// ---------------------------------------------------------------------------------------------
// The run reset and the menu scene

Animator* PageMainGame::PageAnimator() { return GetComponent<Animator>(); }

void PageMainGame::ResetGame() {
  GameSession& session = session_(*this);
  Modules& m = session.modules;
  if (m.parSpeedFly) m.parSpeedFly->SetActive(false);
  for (GameObject* d : dialogs)
    if (d) d->SetActive(false);
  if (containUIMenu) containUIMenu->SetActive(true);
  if (containUIPlay) containUIPlay->SetActive(false);
  shownCoinPlay_ = -1;
  session.audio.PlayAudioClipLoop(session.audio.clips.audioBGMenu, world().Find("MainCamera"), true, true);
  if (Animator* anim = PageAnimator()) {
    anim->setEnabled(true);
    anim->ResetTrigger("TriPlay");
    anim->Play("Menu");
  }
  OpenPage(m.containMainGame);
  shownSkis_ = shownKeys_ = shownCoin_ = -1;
  shownBest_ = -1;
  m.ResetGame();
  session.daily.ResetMissions();
  session.daily.ResetChallenge();
  session.tasks.ResetOneRun();
  // The in-run display's reset: no buttons or panels, the multiplier read-out, the player's info.
  if (PlayHud* hud = GetComponent<PlayHud>()) hud->OnRunReset();
  oldValueSkis = m.totalSkis;
  oldValueKeys = m.totalKey;
  gameOverDone_ = false;
  mesAniStart = false;
  if (m.panelGameGuide) {
    m.panelGameGuide->SetActive(false);
    if (m.gameGuide == "YES")
      if (GameObject* text = Modules::SearchByName(m.panelGameGuide, "TextGuide"))
        if (auto* t = text->GetComponent<UiText>())
          t->text = std::string(TextTable::English("playSwipeLeft"));
  }
  session.audio.StopAudioClipLoop(m.containMainGame);
  if (TerrainController* track = session.track.get()) track->ResetTerrain();
  // The rivals of this run, the world's leader and the weekly reward.
  if (rivalLoader) rivalLoader->CallStart();
  CreateCharacters();
  menuReady_ = true;
  if (butWheelSpin)
    if (auto* look = butWheelSpin->GetComponent<ButtonStatus>()) {
      if (m.totalWheelSpin > 0)
        look->Enable();
      else
        look->Disable();
    }
  // Back on the main page: a task done elsewhere and a page's card owed are announced now.
  session.tasks.ShowOwedAnnouncements();
  CheckTapNow();
}

void PageMainGame::CheckTapNow() {
  Modules& m = modules();
  if (!m.autoTapPlay) return;
  m.autoTapPlay = false;
  ClickPlayGame(false);
}

void PageMainGame::CreateCharacters() {
  GameSession& session = session_(*this);
  Modules& m = session.modules;
  if (GameObject* old = m.mainCharacter) {
    if (auto* shadow = old->GetComponent<ShadowFixed>()) shadow->RemoveShadow();
    world().Destroy(old);
    m.mainCharacter = nullptr;
  }
  if (m.listHeroUse.empty()) return;
  auto idOf = [](const GameObject* t) -> std::string_view {
    auto* h = t ? t->GetComponent<HeroController>() : nullptr;
    return h ? std::string_view(h->idHero) : std::string_view();
  };
  auto find = [&](std::string_view code) -> GameObject* {
    for (GameObject* t : m.listHeroUse)
      if (t && idOf(t) == code) return t;
    return nullptr;
  };
  if (!find(m.codeHeroUse)) m.codeHeroUse = std::string(idOf(m.listHeroUse.front()));
  if (!m.codeHeroTrying.empty() && !find(m.codeHeroTrying)) m.codeHeroTrying.clear();
  GameObject* tmpl = find(m.codeHeroTrying.empty() ? m.codeHeroUse : m.codeHeroTrying);
  if (!tmpl) tmpl = m.listHeroUse.front();
  Vec3 at{0, m.pointHeroTerrain + 0.3f, 0};
  GameObject* runner = world().Instantiate(*tmpl, at, Quat::Euler(0, 180, 0), m.containMainGame);
  Teleported(world(), runner);
  m.mainCharacter = runner;
  auto* hero = runner->GetComponent<HeroController>();
  if (hero) {
    m.speedPercentHero = hero->speedPercent;
    session.groundProbe.Register(hero);
  }
  PlayMenuBoardClip();
  // The camera rig rests at the track's resting height looking at the runner, who faces it; it
  // follows the runner once the run begins.
  if (CameraController* follow = world().Find<CameraController>()) follow->RestAt(m.pointHeroTerrain);
  timeRunJump = float(curveJump.keys.size());
  mesFakeJump = false;
  originPointJump = at.y;
  ScheduleIdleTrick();
  PlaceMenuProps(runner);
}

bool PageMainGame::OnHoverbike() const {
  const Modules& m = modules();
  const std::string& code = m.codeSkisTrying.empty() ? m.codeSkisUse : m.codeSkisTrying;
  return std::find(m.listIDSkisHover.begin(), m.listIDSkisHover.end(), code) != m.listIDSkisHover.end();
}

void PageMainGame::PlayMenuBoardClip() {
  HeroController* hero = Runner();
  if (!hero) return;
  // A hoverbike code stands the runner on the cable pose; any other board on the board pose.
  const std::string& clip = OnHoverbike() ? hero->aniRunCable : hero->aniRunSkis;
  hero->CallAniMenu(clip.empty() ? hero->aniIdleMenu : clip, 1, true);
}

EnemyController* PageMainGame::Chaser() {
  if (!createEnemyLeft || createEnemyLeft->destroyed()) return nullptr;
  return createEnemyLeft->GetComponent<EnemyController>();
}

void PageMainGame::PlaceMenuProps(GameObject* runner) {
  GameSession& session = session_(*this);
  Modules& m = session.modules;
  // The vehicle templates the run uses: the first of each list until the boards say otherwise.
  GameObject* skis = m.listSkisUse.empty() ? nullptr : m.listSkisUse.front();
  if (HeroController* hero = Runner()) {
    hero->mySkis = skis;
    if (!m.listJetpackUse.empty()) hero->myJetpack = m.listJetpackUse.front();
    if (!m.listBoatUse.empty()) hero->myBoat = m.listBoatUse.front();
  }

  // The police car stands on the segment after the one under the runner and goes with it.
  CancelInvoke("HideCarPolice");
  TerrainController* track = session.track.get();
  GameObject* segment = track && track->listShowTerrain.size() > 1 && track->listShowTerrain[1]
                            ? &track->listShowTerrain[1]->gameObject()
                            : nullptr;
  propSegment_ = segment;
  if (policeCar) {
    if (!carPolice || carPolice->destroyed())
      carPolice = world().Instantiate(*policeCar, Vec3{}, Quat{}, nullptr);
    carPolice->SetActive(true);
    carPolice->transform().setPosition(
        {pointPoliceCar.x, pointPoliceCar.y + m.pointHeroTerrain, pointPoliceCar.z});
  }

  // The board under the runner's feet (no model while the board list is empty).
  Modules::SetModelUseItem(runner, Runner() ? std::string_view(Runner()->idHero) : std::string_view(), skis,
                           "Skis");

  // Water under the runner: the path that carries it there shows.
  if (seaPathUse && !seaPathUse->destroyed()) seaPathUse->SetActive(false);
  propSegmentZ_ = segment ? segment->transform().position().z : 0;
  if (PhysicsWorld* physics = world().Find<PhysicsWorld>(); physics && seaPath) {
    RaycastHit hit;
    Vec3 from = runner->transform().position() + Vec3{0, 1, 0};
    if (physics->Raycast(from, {0, -1, 0}, hit, 50) && hit.collider &&
        hit.collider->gameObject().tag() == "WaterSurface") {
      if (!seaPathUse || seaPathUse->destroyed())
        seaPathUse = world().Instantiate(*seaPath, Vec3{}, Quat{}, nullptr);
      seaPathUse->SetActive(true);
      seaPathUse->transform().setPosition({0, 0, 0});
    }
  }

  // The chaser, new for every menu, beside the runner in its menu pose.
  if (createEnemyLeft && !createEnemyLeft->destroyed()) world().Destroy(createEnemyLeft);
  createEnemyLeft = nullptr;
  if (enemyLeft) {
    Vec3 at{pointStartEnemyLeft.x, pointStartEnemyLeft.y + m.pointHeroTerrain, pointStartEnemyLeft.z};
    createEnemyLeft = world().Instantiate(*enemyLeft, at, Quat{}, m.containMainGame);
    if (EnemyController* chaser = Chaser()) chaser->CallAniMenu(chaser->aniIdleStart, 1);
  }
}

void PageMainGame::HideCarPolice() {
  propSegment_ = nullptr;
  for (GameObject* prop : {carPolice, seaPathUse})
    if (prop && !prop->destroyed()) prop->SetActive(false);
}

void PageMainGame::CarryMenuProps() {
  // The car and the water path go with the segment they stand on as the track starts to move. They
  // are not put under it: a segment's renderers are counted when the pool is built.
  if (!propSegment_ || propSegment_->destroyed()) return;
  float dz = propSegment_->transform().position().z - propSegmentZ_;
  if (dz == 0) return;
  propSegmentZ_ += dz;
  for (GameObject* prop : {carPolice, seaPathUse}) {
    if (!prop || prop->destroyed() || !prop->activeSelf()) continue;
    Vec3 p = prop->transform().position();
    prop->transform().setPosition({p.x, p.y, p.z + dz});
  }
}

void PageMainGame::ScheduleIdleTrick() {
  CancelInvoke("RunJumpIdleMenu");
  Random* random = world().Find<Random>();
  float wait = random ? random->Range(timeRanJump.x, timeRanJump.y) : timeRanJump.x;
  Invoke("RunJumpIdleMenu", wait);
}

void PageMainGame::RunJumpIdleMenu() {
  if (!containUIMenu || !containUIMenu->activeInHierarchy() || mesFakeJump) return;
  GameObject* runner = modules().mainCharacter;
  HeroController* hero = Runner();
  if (!runner || !hero) return;
  // A board does its tricks with a sound; a hoverbike does the cable tricks in silence.
  const bool hover = OnHoverbike();
  const std::vector<std::string>& board = hover ? hero->aniJumpCable : hero->aniJumpSkis;
  const std::vector<std::string>& tricks = board.empty() ? hero->aniJumpNormal : board;
  if (!tricks.empty()) {
    Random* random = world().Find<Random>();
    size_t i = random ? size_t(random->RangeExclusive(0, int(tricks.size()))) : 0;
    hero->CallAniMenu(tricks[i], 1.75f, false);
  }
  if (!hover) {
    GameAudio& audio = session_(*this).audio;
    audio.PlayAudioClipFree(audio.clips.audioSkisJumpStart);
  }
  timeRunJump = 0;
  originPointJump = runner->transform().position().y;
  mesFakeJump = true;
}

void PageMainGame::UpdateIdleTrick(float dt) {
  GameObject* runner = modules().mainCharacter;
  HeroController* hero = Runner();
  if (!runner || !hero || !mesFakeJump) return;
  if (timeRunJump < float(curveJump.keys.size())) {
    Vec3 p = runner->transform().position();
    runner->transform().setPosition({p.x, originPointJump + curveJump.Evaluate(timeRunJump), p.z});
    Teleported(world(), runner);
    timeRunJump += dt;
  }
  if (!hero->AnimatorIsPlaying()) {
    mesFakeJump = false;
    PlayMenuBoardClip();
    ScheduleIdleTrick();
  }
}

void PageMainGame::RefreshCounters() {
  const Modules& m = modules();
  auto show = [](UiText* t, int& shown, int value) {
    if (!t || shown == value) return;
    shown = value;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", value);
    t->text = buf;
  };
  // The hoverboards and keys rise through EffectAddSkisKeys; shown at once only when the menu opens.
  if (shownSkis_ < 0) show(textTotalSkis, shownSkis_, m.totalSkis);
  if (shownKeys_ < 0) show(textTotalKeys, shownKeys_, m.totalKey);
  show(textTotalCoin, shownCoin_, m.totalCoin);
  if (textBestScore && shownBest_ != m.totalScore) {
    shownBest_ = m.totalScore;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s %.0f", std::string(TextTable::English("menuHighScore")).c_str(),
                  double(m.totalScore));
    textBestScore->text = buf;
  }
}

// ---------------------------------------------------------------------------------------------
// The menu counters' rise and the in-run display's hoverboard

void PageMainGame::EffectAddSkisKeys() {
  GameSession& session = session_(*this);
  Modules& m = session.modules;
  if (m.statusGame != StatusGame::menu) return;
  // Only a rise is shown as "+N"; a total that fell (spent in the shop) just shows its new value.
  if (m.totalSkis != oldValueSkis) {
    if (m.totalSkis > oldValueSkis && parentSkis)
      m.ShowPanelEffectAddPoint(world(), m.totalSkis - oldValueSkis, {0, 0, 0}, parentSkis, 0.3f);
    Invoke("UpdateNewTotalSkis", 0.3f);
    oldValueSkis = m.totalSkis;
  }
  if (m.totalKey != oldValueKeys) {
    if (m.totalKey > oldValueKeys && parentKey)
      m.ShowPanelEffectAddPoint(world(), m.totalKey - oldValueKeys, {0, 0, 0}, parentKey, 0.3f);
    Invoke("UpdateNewTotalKey", 0.3f);
    oldValueKeys = m.totalKey;
  }
}

void PageMainGame::UpdateNewTotalSkis() {
  shownSkis_ = -1;
  if (textTotalSkis) RefreshCounters();
}

void PageMainGame::UpdateNewTotalKey() {
  shownKeys_ = -1;
  if (textTotalKeys) RefreshCounters();
}

void PageMainGame::UseHoverboard() {
  // The in-run display offers more boards when the stock is empty; without one the board is taken.
  if (PlayHud* hud = GetComponent<PlayHud>()) hud->UseHoverboard();
  else if (BoardLink* boards = session_(*this).boards.get()) boards->UseSkis();
}

// ---------------------------------------------------------------------------------------------
// Starting a run

void PageMainGame::ClickPlayGame(bool playAudio) {
  GameSession& session = session_(*this);
  Modules& m = session.modules;
  // Only a menu that shows starts a run; a second tap during the transition does nothing.
  if (m.statusGame != StatusGame::menu || mesAniStart) return;
  GameAudio& audio = session.audio;
  if (playAudio) audio.PlayAudioClipFree(audio.clips.audioTapPlay);
  const auto& shout = audio.clips.audioPoStart;
  if (m.indexLanguage >= 0 && size_t(m.indexLanguage) < shout.size())
    audio.PlayAudioClipFree(shout[size_t(m.indexLanguage)]);
  if (EnemyController* chaser = Chaser()) chaser->CallAniMenu(chaser->aniRunStart, 1.35f);
  if (Animator* anim = PageAnimator(); anim && anim->SetTrigger("TriPlay")) {
    if (containUIMenu) containUIMenu->SetActive(false);
    return;
  }
  if (containUIMenu) containUIMenu->SetActive(false);
  StartMainGame();  // a page without its transition starts at once
}

void PageMainGame::StartMainGame() {
  Modules& m = modules();
  if (m.statusGame != StatusGame::menu) return;
  m.statusGame = StatusGame::start;
  GameAudio& audio = session_(*this).audio;
  audio.PlayAudioClipFree(audio.clips.audioSurprise);
  GameObject* runner = m.mainCharacter;
  HeroController* hero = Runner();
  if (containUIMenu) containUIMenu->SetActive(false);
  mesFakeJump = false;
  CancelInvoke("RunJumpIdleMenu");
  if (!runner || !hero) {
    BeginPlay();
    return;
  }
  Modules::RemoveModelUseItem(runner, "Skis");
  Vec3 now = runner->transform().position();
  pointHeroTarget = {now.x, m.pointHeroTerrain + 0.3f, now.z};
  Vec3 show = hero->pointShowHero ? hero->pointShowHero->transform().position() : now;
  runner->transform().setPosition({show.x, m.pointHeroTerrain, show.z});
  runner->transform().setRotation(Quat{});
  Teleported(world(), runner);
  for (GameObject* o : hero->listObjectHide)
    if (o) o->SetActive(false);
  timeAniStart = hero->CallAniMenu(hero->aniOhNoMenu, 1, false);
  if (!(timeAniStart > 0)) timeAniStart = 1;
  runTimeAniStart = 0;
  mesAniStart = true;
  // The chaser sets off from its menu place towards its place behind the runner.
  if (EnemyController* chaser = Chaser()) {
    Transform& t = chaser->transform();
    Vec3 own = t.position();
    Vec3 show = chaser->pointShow ? chaser->pointShow->transform().position() : own;
    t.setPosition({show.x, own.y, show.z});
    t.setRotation(Quat{});
    chaser->CallAniMenu(chaser->aniRun, 0.8f);
    pointEnemyLeftTarget = {chaser->pointX, own.y, chaser->pointZNear};
  }
  Invoke("HideCarPolice", 5);
}

void PageMainGame::UpdateStartScene(float dt) {
  GameObject* runner = modules().mainCharacter;
  if (runTimeAniStart < timeAniStart) {
    if (runner) {
      Vec3 p = Vec3::MoveTowards(runner->transform().position(), pointHeroTarget, speedWalkStart * dt);
      runner->transform().setPosition(p);
      Teleported(world(), runner);
    }
    if (EnemyController* chaser = Chaser()) {
      Transform& t = chaser->transform();
      t.setPosition(Vec3::MoveTowards(t.position(), pointEnemyLeftTarget, speedWalkStart * dt));
    }
    runTimeAniStart += dt;
    return;
  }
  mesAniStart = false;
  if (runner) {
    runner->transform().setPosition(pointHeroTarget);
    Teleported(world(), runner);
  }
  BeginPlay();
}

void PageMainGame::BeginPlay() {
  GameSession& session = session_(*this);
  Modules& m = session.modules;
  session.audio.PlayAudioClipLoop(session.audio.clips.audioBackgrond, world().Find("MainCamera"), true, true);
  m.statusGame = StatusGame::play;
  session.runsStarted += 1;
  if (containUIPlay) containUIPlay->SetActive(true);
  // A task done away from the run is announced now that the run shows; else the next open one.
  session.tasks.ShowOwedAnnouncements();
  if (auto* pop = m.containMainGame ? m.containMainGame->GetComponent<MessageTaskController>() : nullptr)
    pop->AutoShowRemidTask();
  // The item buttons and the rivals of the in-run display.
  if (PlayHud* hud = GetComponent<PlayHud>()) hud->OnPlay();
  if (HeroController* hero = Runner()) {
    hero->SetupShowMenu(0);
    hero->ReStart(0);
    if (GameObject* runner = m.mainCharacter) {
      if (auto* body = runner->GetComponent<Rigidbody>()) body->setVelocity({0, 0, 0});
      if (CameraController* follow = world().Find<CameraController>()) {
        follow->StartFollow(runner);
        follow->SnapToTarget();
      }
    }
  }
  if (ChaserLink* chaser = session.chaser.get()) chaser->ReStart(false);
  session.daily.HideMissionsChallenge();
  if (m.gameGuide == "YES") {
    if (m.SetAllowHoverbike(false)) {
    }
    if (m.panelGameGuide) m.panelGameGuide->SetActive(true);
    m.setDistanceEnemy(2);
  } else {
    session.daily.ShowMissionsChallenge();
  }
  GameMoments::Mark(world(), GameMoments::kPlay);
}

bool PageMainGame::CheckNoMessageShow() const {
  for (const GameObject* d : dialogs)
    if (d && d->activeSelf()) return false;
  return true;
}

// ---------------------------------------------------------------------------------------------
// The end of a run

void PageMainGame::EndOfRunDecision() {
  Modules& m = modules();
  if (m.bonusFirst < 1)
    ShowBonusFirst();
  else if (m.winRunning == 0)
    HandleGameOver();
  else
    ShowMessageWinRunning();
}

void PageMainGame::HandleGameOver() {
  // Once per run: a second end (a crash on the frame of a fall, a dialog button pressed twice)
  // would pay the run's coins again.
  if (gameOverDone_) return;
  gameOverDone_ = true;
  GameSession& session = session_(*this);
  Modules& m = session.modules;
  m.statusGame = StatusGame::over;
  session.runsEnded += 1;
  session.ResetTrialItems();
  if (m.CheckShowAds())
    if (Adverts* ads = world().Find<Adverts>()) ads->ShowInterstitial();
  TerrainController::UpdateIndexRunTerrain(session);
  m.showScorePlay = true;
  // The tutorial run is over however it ended: the next run is a normal one.
  if (m.gameGuide == "YES") {
    m.gameGuide = "NO";
    session.save().SaveGameGuide();
  }
  if (session.save().KeepRunCoinsAndBest()) {
    OpenPage(m.containHighScore);
  } else {
    CheckNextPageGameOver(m.containMainGame);
  }
}

void PageMainGame::ShowBonusFirst() {
  GameSession& session = session_(*this);
  Modules& m = session.modules;
  if (m.bonusFirst >= 1) return;
  bool newBoard = m.GiveBonusFirst();
  session.save().SaveCoin();
  if (newBoard) session.save().SaveListSkisUnlock();
  session.save().SaveBonusWinFirst();
  if (m.bonusFirstBox)
    m.bonusFirstBox->SetActive(true);
  else if (m.winRunning != 0)
    ShowMessageWinRunning();  // no dialog to close: go on as its button would
  else
    HandleGameOver();
}

void PageMainGame::ShowMessageWinRunning() {
  Modules& m = modules();
  if (containUIPlay) containUIPlay->SetActive(false);
  std::string_view field = m.winRunning == 2   ? "topTopFriend"
                           : m.winRunning == 3 ? "topTopCountry"
                           : m.winRunning == 4 ? "topTopWorld"
                                               : "topTopYourself";
  std::string note = "(" + std::string(TextTable::English(field)) + ")";
  ShowMessageWinLose(0, "", 0, note);
  if (m.parentResultOnline) {
    if (auto* colors = m.parentResultOnline->GetComponent<ColorBGWinLose>()) colors->SetColor(true);
    m.parentResultOnline->SetActive(true);
  }
  if (m.resultOnlineBox)
    m.resultOnlineBox->SetActive(true);
  else {
    m.winRunning = 0;  // no result box to answer: the run ends as its close button would
    HandleGameOver();
  }
}

void PageMainGame::ShowMessageWinLose(int typeMessage, std::string_view textTitle, int valueBonus,
                                      std::string_view textSpecial) {
  GameSession& session = session_(*this);
  Modules& m = session.modules;
  GameObject* panel = m.panelTextEffectWinLose;
  if (!panel) return;
  panel->SetActive(true);
  GameObject* texts = panel->childCount() > 1 ? panel->children()[1] : nullptr;
  if (!texts) return;
  auto text = [texts](size_t i) -> UiText* {
    return i < texts->children().size() ? texts->children()[i]->GetComponent<UiText>() : nullptr;
  };
  if (UiText* head = text(0)) {
    head->text = std::string(TextTable::English(typeMessage == 0 ? "playYouWin" : "playYouLose"));
    head->color = typeMessage == 0 ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1};
  }
  bool bonus = valueBonus >= 1 && !textTitle.empty();
  if (UiText* t = text(1)) {
    t->gameObject().SetActive(bonus);
    if (bonus) t->text = std::string(textTitle);
  }
  if (UiText* t = text(2)) {
    t->gameObject().SetActive(bonus);
    if (bonus)
      t->text = "+" + std::to_string(valueBonus) + " " + std::string(TextTable::English("playCoins"));
  }
  if (bonus) {
    m.totalCoin += valueBonus;
    session.save().SaveCoin();
  }
  if (UiText* t = text(3)) {
    t->gameObject().SetActive(!textSpecial.empty());
    t->text = std::string(textSpecial);
  }
}

void PageMainGame::CheckNextPageGameOver(GameObject* objectHide) {
  Modules& m = modules();
  if (objectHide) objectHide->SetActive(false);
  if (m.totalScratchCard >= 1) {
    m.nextPageScratchCard = m.totalWheelSpin >= 1    ? "ShowWheelSpin"
                            : m.totalMysteryBox >= 1 ? "ShowOpenBox"
                                                     : "ShowAchievement";
    OpenPage(m.containScratchCard);
  } else if (m.totalWheelSpin >= 1) {
    m.nextPageWheelSpin = m.totalMysteryBox >= 1 ? "ShowOpenBox" : "ShowAchievement";
    OpenPage(m.containWheelSpin);
  } else if (m.totalMysteryBox >= 1) {
    m.nextPageOpenBox = "ShowAchievement";
    OpenPage(m.containOpenBox);
  } else {
    OpenPage(m.containAchievement);
  }
}

namespace {
// The page containers, in the order of the record.
constexpr std::pair<GameObject * ModulesScene::*, std::string_view> kPages[] = {
    {&ModulesScene::containMainGame, "containMainGame"},
    {&ModulesScene::containHeroConstruct, "containHeroConstruct"},
    {&ModulesScene::containAchievement, "containAchievement"},
    {&ModulesScene::containShopItem, "containShopItem"},
    {&ModulesScene::containHighScore, "containHighScore"},
    {&ModulesScene::containOpenBox, "containOpenBox"},
    {&ModulesScene::containWheelSpin, "containWheelSpin"},
    {&ModulesScene::containScratchCard, "containScratchCard"},
    {&ModulesScene::containRank, "containRank"},
};
}  // namespace

void PageMainGame::OpenPage(GameObject* container) {
  Modules& m = modules();
  for (const auto& [field, name] : kPages)
    if (GameObject* page = m.*field; page && page != container) page->SetActive(false);
  if (!container) return;
  container->SetActive(true);
  if (container == m.containMainGame) return;
  GameObject* cam = Modules::SearchByName(container, "MainCamera");
  if (!cam) return;
  if (auto* page = cam->GetComponent<StandInPage>()) page->CallStart();
  if (auto* page = cam->GetComponent<PageHighScore>()) page->CallStart();
}

void PageMainGame::OpenToken(std::string_view token) {
  Modules& m = modules();
  // A page opened along the chain learns where it goes next from what is still in stock.
  if (token == "ShowWheelSpin") {
    m.nextPageWheelSpin = m.totalMysteryBox > 0 ? "ShowOpenBox" : "ShowAchievement";
    OpenPage(m.containWheelSpin);
  } else if (token == "ShowOpenBox") {
    m.nextPageOpenBox = "ShowAchievement";
    OpenPage(m.containOpenBox);
  } else if (token == "ShopItems") {
    OpenPage(m.containShopItem);
  } else if (token == "MenuGame") {
    OpenPage(m.containMainGame);
    if (m.statusGame == StatusGame::over) ResetGame();
  } else {
    OpenPage(m.containAchievement);  // "ShowAchievement", and a token nobody knows
  }
}

void PageMainGame::PagePlay(GameObject* page) {
  GameSession& session = session_(*this);
  Modules& m = session.modules;
  session.audio.PlayAudioClipFree(session.audio.clips.audioTapPlay);
  m.autoTapPlay = true;
  if (m.containMainGame) m.containMainGame->SetActive(true);
  if (page && page != m.containMainGame) page->SetActive(false);
  if (m.statusGame == StatusGame::over)
    ResetGame();
  else
    CheckTapNow();
}

void PageMainGame::PageHome(GameObject* page) {
  GameSession& session = session_(*this);
  Modules& m = session.modules;
  session.audio.PlayAudioClipFree(session.audio.clips.audioButton);
  if (page && page != m.containMainGame) page->SetActive(false);
  if (m.containMainGame) m.containMainGame->SetActive(true);
  ResetGame();
}

std::string_view PageMainGame::ShownPage() const {
  const Modules& m = modules();
  for (const auto& [field, name] : kPages)
    if (const GameObject* page = m.*field; page && page->activeSelf()) return name;
  return {};
}

VT_REGISTER_COMPONENT(PageMainGame)

}  // namespace vt
