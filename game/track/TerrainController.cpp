/*
 * Moves a chain of track segments past the origin, recycles them and derives the score from the
 * distance. StepTrack is the core of a frame: it shifts the segments in listShowTerrain, lets
 * RecycleTerrain swap a passed one for a new one, then updates score, record and rivals.
 * AddNewTerrain feeds the chain from the scene's list, with runCodeTerrain as the next position
 * and runFront as the direction, 1 forwards or -1 while a bonus road opens. The scene setters
 * prepare this state before laying segments, and GetPointRunTerrain turns it into a place to
 * resume from.
 */
#include "game/track/TerrainController.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/platform/Numbers.h"
#include "engine/platform/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/Modules.h"
#include "game/track/ChangeHeightFog.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/ScoreTaskReport.h"
#include "game/track/TerrainInformation.h"

namespace vt {

namespace {
float ZOf(const TerrainInformation* t) { return t->transform().position().z; }
void MoveAlongRun(TerrainInformation* t, float dz) { t->transform().Translate(Vec3{0, 0, dz}, Space::Self); }
void SetShown(GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Set-up

void TerrainController::Bind() {
  // Stands before the bound_ test so that each later call tries again until the pool object is
  // there. The rest of the set-up runs once, whichever of Start, a scene setter or AddNewTerrain
  // comes first.
  if (!poolTerrains && modules().poolTerrains)
    poolTerrains = modules().poolTerrains->GetComponent<CreatePoolTerrains>();
  if (bound_) return;
  bound_ = true;
  session_(*this).track.Register(this);
  // Kept because a bonus road raises both counts by one and the other scenes have to return to
  // these.
  originMaxShowFront = maxShowTerrainFront;
  originMaxShowBack = maxShowTerrainBack;
  fog_ = GetComponent<ChangeHeightFog>();
  speedMap_ = &RequireMethod("UpdateSpeedMap");
  speedBack_ = &RequireMethod("UpdateSpeedBack");
  hideAvatar_ = &RequireMethod("HideEffectAvatar");
  // The show list never holds more than the larger count plus the one added during a recycle.
  listShowTerrain.reserve(size_t(std::max(maxShowTerrainFront, maxShowTerrainBack) + 4));
  bannerCopies_.reserve(32);
  if (effectAvatar && !effectAvatarCopy_) {
    effectAvatarCopy_ = world().Instantiate(*effectAvatar, containEffectAvatar);
    effectAvatarCopy_->SetActive(false);
  }
}

void TerrainController::Start() { Bind(); }

void TerrainController::OnDestroy() { session_(*this).track.Clear(this); }

const MethodInfo& TerrainController::RequireMethod(std::string_view name) const {
  // The speed steps run by name; a missing one would silently freeze the speed ramp.
  if (const MethodInfo* m = type()->FindMethod(name)) return *m;
  std::fprintf(stderr, "voltrush: TerrainController has no method %.*s\n", int(name.size()), name.data());
  std::abort();
}

// A null method, as before Bind has run, queues nothing. The two speed steps call this again
// themselves to go on.
void TerrainController::Schedule(const MethodInfo* m, float delay) {
  if (m) world().scheduler().Invoke(this, m, delay, -1);
}

void TerrainController::Cancel(const MethodInfo* m) {
  if (m) world().scheduler().Cancel(this, m->name);
}

bool TerrainController::IsNormalScene(int index) const {
  return std::find(listIndexScenesNormal.begin(), listIndexScenesNormal.end(), index) !=
         listIndexScenesNormal.end();
}

const std::vector<TerrainInformation*>* TerrainController::SceneList(int index) const {
  return poolTerrains ? poolTerrains->Scene(index) : nullptr;
}

bool TerrainController::IsOnShow(const TerrainInformation* t) const {
  return std::find(listShowTerrain.begin(), listShowTerrain.end(), t) != listShowTerrain.end();
}

// Returns -1 for an empty set, which callers have to test before using it as a scene index. Range
// includes both ends, hence the size less one.
int TerrainController::DrawFrom(const std::vector<int>& set) const {
  if (set.empty()) return -1;
  return set[size_t(world().Get<Random>().Range(0, int(set.size()) - 1))];
}

// ---------------------------------------------------------------------------------------------
// Laying segments

int TerrainController::ChooseVariant(const std::vector<TerrainInformation*>& scene) {
  // Picks the slot to lay for the position runCodeTerrain: that slot itself, or a free one
  // elsewhere in the scene that carries a wanted code from its listTerrainRan. The caller moves on
  // by one position either way, so a substitute does not shift the base order.
  const int run = runCodeTerrain;
  const int count = int(scene.size());
  const TerrainInformation* base = scene[size_t(run)];
  const std::vector<std::string>* ran = base ? &base->listTerrainRan : nullptr;
  int want = -1;
  if (!listCodeTerrain.empty()) {
    // Replaying a stored track: the first code is used up whether or not this slot lists it.
    size_t sep = listCodeTerrain.find(';');
    // With "A;B;C" stored, A is looked for now and "B;C" is left for the next segments; the last
    // code empties the string, and random choice takes over.
    std::string_view first(listCodeTerrain.data(), sep == std::string::npos ? listCodeTerrain.size() : sep);
    if (ran)
      for (size_t i = 0; i < ran->size(); ++i)
        if ((*ran)[i] == first) {
          want = int(i);
          break;
        }
    if (sep == std::string::npos) {
      listCodeTerrain.clear();
    } else {
      listCodeTerrain.erase(0, sep + 1);
    }
  } else {
    // A roll below percentRan swaps in one of the listed codes, each equally likely; otherwise
    // want stays -1 and the base slot is used.
    int r = world().Get<Random>().Range(0, 99);
    if (ran && r < base->percentRan && !ran->empty())
      want = world().Get<Random>().Range(0, int(ran->size()) - 1);
  }
  if (want < 0) return run;

  const std::string& code = (*ran)[size_t(want)];
  // The next maxShowTerrainFront positions of the base order are kept for it. A normal scene
  // repeats, so near its end that window wraps round to its first positions.
  const int window = std::max(maxShowTerrainFront, 0);
  const bool wraps = !modules().useBonus && !modules().useTemple && runFront >= 1;
  // Taking one of these slots would leave a gap when the base order reaches it. With 20 slots, run
  // 18 and a window of 5, slots 18, 19, 0, 1 and 2 are held: slot 2 gives 2 - 18 + 20 = 4, below
  // 5, while slot 3 gives 5 and is free.
  auto reserved = [&](int i) {
    int ahead = i - run;
    if (ahead < 0 && wraps) ahead += count;
    return ahead >= 0 && ahead < window;
  };
  auto usable = [&](int i) {
    const TerrainInformation* t = scene[size_t(i)];
    return t && t->codeTerrain == code && !t->gameObject().activeSelf() && !IsOnShow(t) && !reserved(i);
  };
  // Earlier slots are tried first, then those beyond the window. If every match is in use or held,
  // the base slot is laid after all.
  for (int i = 0; i < run; ++i)
    if (usable(i)) return i;
  for (int i = run + window; i < count; ++i)
    if (usable(i)) return i;
  return run;
}

void TerrainController::ApplyWaterFog(const TerrainInformation& t) {
  if (!fakeFogWater) return;
  if (modules().reducedEffect >= 1) {
    if (fakeFogWater->activeSelf()) fakeFogWater->SetActive(false);
    return;
  }
  if (t.fakeFogWater) {
    // Only the height changes, so the plane keeps its place along and across the track.
    Vec3 p = fakeFogWater->transform().position();
    p.y = t.highFogWater;
    fakeFogWater->transform().setPosition(p);
    fakeFogWater->SetActive(true);
    checkFakeWaterBefore = true;
  } else if (checkFakeWaterBefore) {
    // The plane stays over one more segment so the water's far edge does not pop.
    checkFakeWaterBefore = false;
  } else {
    fakeFogWater->SetActive(false);
  }
}

void TerrainController::PlaceTerrain(TerrainInformation& t) {
  float z = pointCodeTerrain;
  if (!listShowTerrain.empty()) {
    const TerrainInformation* last = listShowTerrain.back();
    // Centres lie half of each length apart. After a segment at z 40 of length 20, one of length
    // 30 goes to 40 + 10 + 15 = 65 forwards, or to 40 - 10 - 15 = 15 backwards. The first of a
    // chain goes to pointCodeTerrain.
    z = ZOf(last) + float(runFront) * 0.5f * last->lengthTerrain + float(runFront) * 0.5f * t.lengthTerrain;
  }
  t.transform().setPosition(Vec3{0, 0, z});
  t.gameObject().SetActive(true);
}

// Lays one segment at the growing end of the chain. The list may stay as it was: when there is no
// scene, when a bonus or temple scene has run out, or when a whole lap finds no usable slot.
void TerrainController::AddNewTerrain(bool handleSafe) {
  Modules& m = modules();
  Bind();
  const std::vector<TerrainInformation*>* scene = SceneList(indexScenesNow);
  if (!scene || scene->empty()) return;
  const int count = int(scene->size());
  // A slot whose instance is missing or already on show is passed over; at most one lap of them.
  for (int attempt = 0; attempt < count; ++attempt) {
    if (runCodeTerrain >= count) {
      if (m.useBonus || m.useTemple) return;  // these scenes end
      runCodeTerrain = 0;
    } else if (runCodeTerrain < 0) {
      // The backward chain of a bonus road has used its first position: run it forwards now.
      runCodeTerrain = int(listShowTerrain.size());
      std::reverse(listShowTerrain.begin(), listShowTerrain.end());
      // The build-up of speed has to stop before the speed saved by SetBonusScene is put back, or
      // a pending step would still add to it.
      Cancel(speedBack_);
      m.speedGame = oldSpeedGame;
      m.startBonusRoad = true;
      runFront = 1;
      // With runFront at 1 and the position no longer negative, this call takes the ordinary
      // forward path and does not come back here.
      AddNewTerrain(handleSafe);
      ShowTextEffect(m.textRoadBonus);
      return;
    }
    // The guide repeats the scene's first positions: with maxShowTerrainFront 5 it goes 0 to 4 and
    // then 0 again.
    if (m.gameGuide == "YES" && runCodeTerrain >= maxShowTerrainFront) runCodeTerrain = 0;

    int slot = runFront >= 1 ? ChooseVariant(*scene) : runCodeTerrain;
    // Advanced before the slot is tested, so a slot passed over is not tried again at the next
    // attempt.
    runCodeTerrain += runFront >= 1 ? 1 : -1;
    TerrainInformation* t = (*scene)[size_t(slot)];
    if (!t || IsOnShow(t)) {
      ++skippedSlots;
      continue;
    }
    PlaceTerrain(*t);
    ApplyWaterFog(*t);
    t->Restart(handleSafe);
    listShowTerrain.push_back(t);
    // Describes the segment just laid at the end of the chain, not the one under the runner.
    m.waterTerrain = t->isWaterTerrain;
    return;
  }
}

bool TerrainController::RecycleTerrain() {
  if (listShowTerrain.empty()) return false;
  TerrainInformation* oldest = listShowTerrain.front();
  // Forwards, the oldest segment has to be destanShowMore past the origin with its far edge: at
  // length 20 and destanShowMore 10, its centre is at z -20 or less. Backwards, the newest
  // segment's centre has to come up to -destanShowMore. At most one segment is exchanged per call.
  bool due = runFront >= 1 ? ZOf(oldest) <= -0.5f * oldest->lengthTerrain - destanShowMore
                           : ZOf(listShowTerrain.back()) >= -destanShowMore;
  if (!due) return false;
  // Hidden and taken off the list before the new one is chosen, since ChooseVariant refuses slots
  // that are active or on show.
  oldest->gameObject().SetActive(false);
  listShowTerrain.erase(listShowTerrain.begin());
  AddNewTerrain(true);
  return true;
}

void TerrainController::HideAllOnShow() {
  for (TerrainInformation* t : listShowTerrain) t->gameObject().SetActive(false);
  listShowTerrain.clear();
}

void TerrainController::LayFresh(int count) {
  HideAllOnShow();
  pointCodeTerrain = 0;
  listCodeTerrain.clear();
  const std::vector<TerrainInformation*>* scene = SceneList(indexScenesNow);
  // Bounds the loop for a scene whose slots are mostly missing. A bonus or temple scene stops at
  // the first call that adds nothing, because it does not start over.
  int attempts = scene ? int(scene->size()) + count : 0;
  while (int(listShowTerrain.size()) < count && attempts-- > 0) {
    size_t before = listShowTerrain.size();
    AddNewTerrain(false);
    if (listShowTerrain.size() == before && (modules().useBonus || modules().useTemple)) break;
  }
}

// Appends the codes on show, oldest first, as "A;B;C", the form ChooseVariant uses up. The caller
// empties the string beforehand.
void TerrainController::GetListCodeTerrainNow() {
  for (const TerrainInformation* t : listShowTerrain) {
    if (!listCodeTerrain.empty()) listCodeTerrain += ';';
    listCodeTerrain += t->codeTerrain;
  }
}

// ---------------------------------------------------------------------------------------------
// Scenes

void TerrainController::SetSkyBox(const RenderSettings::Sky& sky) {
  if (RenderSystem* rs = world().Find<RenderSystem>()) rs->settings().sky = sky;
}

// An index without a look leaves sky, fog colour and ambient as they were, but the fog is still
// reset. fogOrigin is set before that reset.
void TerrainController::ApplyLook(int sceneIndex, bool resetColorTemple) {
  if (sceneIndex >= 0 && size_t(sceneIndex) < sceneLooks.size()) {
    const TrackSceneLook& look = sceneLooks[size_t(sceneIndex)];
    SetSkyBox(look.sky);
    if (RenderSystem* rs = world().Find<RenderSystem>()) {
      rs->settings().fog.color = look.fogColor;
      rs->settings().ambient = look.ambient;
    }
    if (fog_) fog_->fogOrigin = look.fogDistance;
  }
  if (fog_) fog_->ResetValue(resetColorTemple);
}

// Starts a run from the resting place held in the session's record: scene, position, offset of the
// first segment and the codes that were on show.
void TerrainController::ResetTerrain() {
  Modules& m = modules();
  Bind();
  // Both timers are cancelled first, so a ramp left from the last run does not go on beside the
  // new one.
  Cancel(speedMap_);
  Cancel(speedBack_);
  oldIndexScenesNow = -1;
  SetShown(m.panelFakeCity, true);
  SetShown(m.panelFakeTemple, false);
  m.distanceFogTempleX = 0;
  m.distanceFogTempleY = 0;
  maxShowTerrainFront = originMaxShowFront;
  maxShowTerrainBack = originMaxShowBack;
  indexScenesNow = m.indexTypeTerrain;
  runCodeTerrain = m.indexRunTerrain;
  pointCodeTerrain = m.pointRunTerrain;
  listCodeTerrain = m.listCodeTerrain;
  // A stored place that no longer fits the content starts the first normal scene afresh.
  if (!IsNormalScene(indexScenesNow) || !SceneList(indexScenesNow) || runCodeTerrain < 0) {
    indexScenesNow = listIndexScenesNormal.empty() ? 0 : listIndexScenesNormal.front();
    runCodeTerrain = 0;
    pointCodeTerrain = 0;
    listCodeTerrain.clear();
  }
  ApplyLook(indexScenesNow, true);
  runFront = 1;
  // LayFresh is not used here, as it would wipe the stored offset and codes just loaded.
  HideAllOnShow();
  const std::vector<TerrainInformation*>* scene = SceneList(indexScenesNow);
  int attempts = scene ? int(scene->size()) + maxShowTerrainFront : 0;
  while (int(listShowTerrain.size()) < maxShowTerrainFront && attempts-- > 0) AddNewTerrain(false);
  // The floor of 0.02 s keeps a zero or negative timeChangeSpeed from giving a step without delay.
  Schedule(speedMap_, std::max(timeChangeSpeed, 0.02f));
  changeScoreTop = false;
  indexMarkPoint = 0;
  if (m.textWorldScore) SetShown(m.textWorldScore->parent(), true);
}

void TerrainController::SetNewScene(int indexScene) {
  Modules& m = modules();
  Bind();
  SetShown(m.panelFakeCity, true);
  SetShown(m.panelFakeTemple, false);
  m.distanceFogTempleX = 0;
  m.distanceFogTempleY = 0;
  runFront = 1;
  maxShowTerrainFront = originMaxShowFront;
  maxShowTerrainBack = originMaxShowBack;
  const int before = indexScenesNow;
  int target = indexScene;
  // After a bonus or temple scene the track goes back to the scene it left, whatever index was
  // asked for. -1 means there is none to go back to.
  if (oldIndexScenesNow != -1) {
    target = oldIndexScenesNow;
    oldIndexScenesNow = -1;
  }
  if (target < 0 || !IsNormalScene(target) || !SceneList(target)) {
    target = before;
    // Draws until the scene differs from the present one, 64 times at most. An empty set gives -1,
    // which ends the loop and leaves the present scene in place below.
    for (int tries = 0; tries < 64 && target == before; ++tries) target = DrawFrom(listIndexScenesNormal);
    // A run of bad luck (or a set of one) still has to end somewhere.
    if (target == before)
      for (int s : listIndexScenesNormal)
        if (s != before) target = s;
    if (target < 0) target = before;
  }
  indexScenesNow = target;
  ApplyLook(indexScenesNow, false);
  LayFresh(maxShowTerrainFront);
}

void TerrainController::SetBonusScene() {
  Modules& m = modules();
  Bind();
  int scene = DrawFrom(listIndexScenesBonus);
  // Leaves before anything is changed, so without a usable bonus scene the track runs on as it
  // was.
  if (scene < 0 || !SceneList(scene) || SceneList(scene)->empty()) return;
  m.scoreBonusRoadRun = 0;
  m.mesBonusTextAwesome = false;
  m.mesBonusTextPerfect = false;
  SetShown(m.panelFakeCity, false);
  SetShown(m.panelFakeTemple, false);
  m.distanceFogTempleX = 0;
  m.distanceFogTempleY = 0;
  maxShowTerrainFront = originMaxShowFront + 1;
  maxShowTerrainBack = originMaxShowBack + 1;
  // The speed is saved and set to zero; UpdateSpeedBack builds it up during the backward opening,
  // and AddNewTerrain restores the saved one when the road turns forwards.
  oldSpeedGame = m.speedGame;
  m.speedGame = 0;
  runFront = -1;
  oldIndexScenesNow = indexScenesNow;
  indexScenesNow = scene;
  ApplyLook(indexScenesNow, false);
  // The backward opening starts at the scene's last position and counts down to 0.
  runCodeTerrain = int(SceneList(scene)->size()) - 1;
  LayFresh(maxShowTerrainBack);
  Schedule(speedBack_, m.timeShowChest);
}

// A temple scene runs forwards from its first position at its own speed. The scene and speed
// before it are saved, and SetNewScene later returns to that scene.
void TerrainController::SetTempleScene() {
  Modules& m = modules();
  Bind();
  int scene = DrawFrom(listIndexScenesTemple);
  if (scene < 0 || !SceneList(scene) || SceneList(scene)->empty()) return;
  SetShown(m.panelFakeCity, false);
  SetShown(m.panelFakeTemple, true);
  m.distanceFogTempleX = m.distanceFoxMaxX;
  m.distanceFogTempleY = m.distanceFoxMaxY;
  maxShowTerrainFront = originMaxShowFront;
  maxShowTerrainBack = originMaxShowBack;
  m.speedTempleRunBefore = m.speedGame;
  m.speedGame = m.speedTempleRun;
  runFront = 1;
  oldIndexScenesNow = indexScenesNow;
  indexScenesNow = scene;
  ApplyLook(indexScenesNow, false);
  runCodeTerrain = 0;
  LayFresh(maxShowTerrainFront);
}

// ---------------------------------------------------------------------------------------------
// Resting place

Vec4 TerrainController::GetPointRunTerrain() {
  // The result packs four values: x the scene, y the position in it, z the offset of the first
  // segment and w the ground height by the probe. A y of -1 means no place was found.
  if (!IsNormalScene(indexScenesNow)) return Vec4{0, 0, 0, 0};
  const std::vector<TerrainInformation*>* scene = SceneList(indexScenesNow);
  const int count = scene ? int(scene->size()) : 0;
  Vec4 p;
  p.x = float(indexScenesNow);
  // runCodeTerrain is the next position to lay, so the oldest on show lies maxShowTerrainFront
  // before it. With 5 on show, 7 gives 2; 2 gives -3, which in a scene of 20 wraps to 17. Under
  // the guide the lap is the 5 itself, so 2 gives 2.
  int y = runCodeTerrain - maxShowTerrainFront;
  if (y < 0) y += modules().gameGuide == "YES" ? maxShowTerrainFront : count;
  p.y = float(y);
  GroundProbe* probe = session_(*this).groundProbe.get();
  p.w = probe ? probe->GetGroundNear() : 0.0f;
  listCodeTerrain.clear();
  const size_t n = listShowTerrain.size();
  const TerrainInformation* first = n > 0 ? listShowTerrain[0] : nullptr;
  const TerrainInformation* second = n > 1 ? listShowTerrain[1] : nullptr;
  // The exact offset and height are kept when the run can rest where it is: the first segment
  // allows the menu, and the second does too or is still ahead. With length 20 and destanShowMore
  // 10, ahead means a centre at z 20 or more.
  if (n < 2 || (first->supportMenu &&
                (second->supportMenu || ZOf(second) >= 0.5f * second->lengthTerrain + destanShowMore))) {
    p.z = first ? ZOf(first) : 0.0f;
    GetListCodeTerrainNow();
  } else if (first->supportMenu) {
    // The second segment is too near, so the run is put back to the start of the first; the codes
    // on show still apply.
    p.y = float(RoundToInt(p.y));
    GetListCodeTerrainNow();
    p.z = 0;
    p.w = 0;
  } else {
    // Neither offset nor codes can be kept here. The search goes back from the present position to
    // the nearest slot that allows the menu, without wrapping, and leaves -1 if there is none.
    int found = -1;
    for (int i = RoundToInt(p.y) - 1; i >= 0 && scene; --i) {
      if (i < count && (*scene)[size_t(i)] && (*scene)[size_t(i)]->supportMenu) {
        found = i;
        break;
      }
    }
    p.y = float(found);
    p.z = 0;
    p.w = 0;
  }
  return p;
}

void TerrainController::UpdateIndexRunTerrain(GameSession& session) {
  TerrainController* c = session.track.get();
  if (!c) return;
  Vec4 p = c->GetPointRunTerrain();
  // No resting place was found, so the one stored earlier stays untouched.
  if (RoundToInt(p.y) < 0) return;
  Modules& m = session.modules;
  m.indexTypeTerrain = RoundToInt(p.x);
  m.indexRunTerrain = RoundToInt(p.y);
  m.pointRunTerrain = p.z;
  m.pointHeroTerrain = p.w;
  m.listCodeTerrain = c->listCodeTerrain;
  if (session.restingPlaceStore) session.restingPlaceStore->SaveRestingPlace();
}

// ---------------------------------------------------------------------------------------------
// Speed

void TerrainController::UpdateSpeedMap() {
  // Outside play the speed stands still but the timer is set again, so the ramp goes on after a
  // pause. The limit is tested before the step is added: with a limit of 30 and a step of 0.5, 30
  // becomes 30.5, and the next call sets 30 and ends the ramp.
  Modules& m = modules();
  if (m.statusGame == StatusGame::play) {
    if (m.speedGame > m.maxSpeedGame) {
      m.speedGame = m.maxSpeedGame;
      return;  // pinned for the rest of the run
    }
    m.speedGame += stepSpeedMove;
  }
  Schedule(speedMap_, std::max(timeChangeSpeed, 0.02f));
}

void TerrainController::UpdateSpeedBack() {
  // From 0, adding 0.75 every 0.25 s, the 14th call reaches 10.5 and is the last.
  modules().speedGame += 0.75f;
  if (modules().speedGame < 10) Schedule(speedBack_, 0.25f);
}

// ---------------------------------------------------------------------------------------------
// The per-frame step

void TerrainController::LateUpdate() { StepTrack(world().clock().deltaTime); }

// Works in two phases: while moveCrossroads is set the crossing glides to the origin, then the
// part in rotateCrossroads turns a quarter to the chosen side. A missing object ends its phase at
// once, so the track is not held up for good.
bool TerrainController::StepCrossroads(float frameTime) {
  Modules& m = modules();
  GameObject* cross = m.terrainCrossroads;
  if (m.moveCrossroads) {
    if (!cross) {
      m.moveCrossroads = false;
      m.runCrossroads = false;
      return true;
    }
    Vec3 next = Vec3::MoveTowards(cross->transform().position(), Vec3{}, m.speedCrossroads / 5 * frameTime);
    if (next.Length() <= 0.15f) {
      cross->transform().setPosition(Vec3{});
      // The crossing has taken its final place, so the other segments are shifted by detalTerrain
      // in one go.
      for (TerrainInformation* t : listShowTerrain)
        if (&t->gameObject() != cross) t->transform().Translate(Vec3{0, 0, -m.detalTerrain}, Space::World);
      m.moveCrossroads = false;
    } else {
      cross->transform().setPosition(next);
    }
    return true;
  }
  GameObject* part = m.rotateCrossroads;
  if (!part) {
    m.runCrossroads = false;
    return true;
  }
  float turn = m.speedCrossroads * frameTime;
  part->transform().Rotate(Vec3{0, m.leftCrossroads ? turn : -turn, 0}, Space::Self);
  float yaw = part->transform().localEulerAngles().y;
  // Angles above 180 are folded to negative ones so that a right turn can be compared with -90: a
  // yaw of 268 becomes -92, which is past the quarter, and the part is then set to 270, the same
  // direction as -90.
  float signedYaw = yaw > 180 ? yaw - 360 : yaw;
  if (m.leftCrossroads && signedYaw >= 90) {
    part->transform().setLocalEulerAngles(Vec3{0, 90, 0});
    m.runCrossroads = false;
  } else if (!m.leftCrossroads && signedYaw <= -90) {
    part->transform().setLocalEulerAngles(Vec3{0, 270, 0});
    m.runCrossroads = false;
  }
  return true;
}

void TerrainController::StepTrack(float frameTime) {
  Modules& m = modules();
  if (m.statusGame == StatusGame::over && !m.runGameOverEffect) {
    StepGameOverSlide();
    return;
  }
  if (m.statusGame != StatusGame::play && m.statusGame != StatusGame::bonusEffect) return;
  if (m.panelBGEffectBonus && m.panelBGEffectBonus->activeInHierarchy() && !m.runAffterDownBonus) return;
  if (listShowTerrain.empty()) return;
  // While a crossroads runs, neither the ordinary movement nor the score advances.
  if (m.runCrossroads) {
    StepCrossroads(frameTime);
    return;
  }

  // The backward opening uses the plain speed; the bonuses and the cap apply to forward running.
  const float now = runFront >= 1 ? EffectiveSpeed() : m.speedGame;
  m.speedGameNow = now;
  const float step = numEditSpeed * now * m.speedAddMoreUse * frameTime;
  const float dz = runFront >= 1 ? -step : step;
  // Every segment gets the same shift, so the spacing set by PlaceTerrain holds.
  for (TerrainInformation* t : listShowTerrain) MoveAlongRun(t, dz);
  RecycleTerrain();

  // The score comes first, so that the record and the rivals below are compared with this frame's
  // total.
  if (m.gameGuide != "YES" && runFront >= 1) StepScore(step);
  StepWorldLeader();
  StepRivals();
}

void TerrainController::StepGameOverSlide() {
  Modules& m = modules();
  if (listShowTerrain.empty()) {
    m.runGameOverEffect = true;
    return;
  }
  // The starting point is taken once per slide; the end is measured from it.
  if (!m.getPointFirst) {
    m.getPointFirst = true;
    pointFirst = ZOf(listShowTerrain.front());
  }
  // A fixed distance per frame: the slide looks the same at any speed.
  for (TerrainInformation* t : listShowTerrain) MoveAlongRun(t, speedEffect);
  if (ZOf(listShowTerrain.front()) > pointFirst + distanEffect) m.runGameOverEffect = true;
}

float TerrainController::EffectiveSpeed() const {
  const Modules& m = modules();
  const float base = m.speedGame;
  // The bonuses are fractions of the base and are added up, not multiplied. At base 20 with a hero
  // bonus of 0.1 and skis on, the result is 20 + 2 + 3.6 = 25.6, before the cap.
  float now = base +
              base * (m.speedPercentSkis + m.speedPercentHero + m.speedPercentJetpack + m.speedBoatUp +
                      m.speedSneakerJump + m.speedBuleArrow) +
              (m.useSkis ? 0.18f * base : 0.0f);
  if (now > m.maxSpeedGame) now = m.maxSpeedGame;
  return now;
}

void TerrainController::StepWorldLeader() {
  Modules& m = modules();
  FormatScore(m.scorePlayer, scoreReadout_, int(sizeof scoreReadout_));
  if (m.scorePlayer > float(m.scoreTop)) {
    // changeScoreTop lets the record be announced once per run; ResetTerrain clears it. A scoreTop
    // below 1 is no real record, so winRunning is left alone.
    if (!changeScoreTop) {
      changeScoreTop = true;
      if (m.scoreTop >= 1) m.winRunning = 4;
      if (m.textWorldScore) SetShown(m.textWorldScore->parent(), false);
    }
    worldScoreLeft = -1;
  } else {
    worldScoreLeft = RoundToInt(float(m.scoreTop) - m.scorePlayer);
  }
}

void TerrainController::StepScore(float step) {
  const float gain = step * pointBySpeed * float(modules().xPointPlayer);
  if (modules().useBonus) {
    // The bonus road earns no distance score; its own tally drives its two praise texts.
    modules().scoreBonusRoadRun += gain;
    if (!modules().mesBonusTextAwesome) {
      if (modules().scoreBonusRoadRun >= float(modules().scoreBonusTextAwesome)) {
        ShowTextEffect(modules().textAwesome);
        modules().mesBonusTextAwesome = true;
      }
    } else if (!modules().mesBonusTextPerfect &&
               modules().scoreBonusRoadRun >= float(modules().scoreBonusTextPerfect)) {
      ShowTextEffect(modules().textPerfect);
      modules().mesBonusTextPerfect = true;
    }
    return;
  }

  modules().scorePlayer += gain;
  // The steps build on each other: a maximum of 30 becomes 33, then 36.3, then about 38.1.
  // indexMarkPoint makes each apply once.
  if (indexMarkPoint == 0 && modules().scorePlayer >= 100000) {
    indexMarkPoint = 1;
    modules().maxSpeedGame *= 1.1f;
  } else if (indexMarkPoint == 1 && modules().scorePlayer >= 250000) {
    indexMarkPoint = 2;
    modules().maxSpeedGame *= 1.1f;
  } else if (indexMarkPoint == 2 && modules().scorePlayer >= 500000) {
    indexMarkPoint = 3;
    modules().maxSpeedGame *= 1.05f;
  }
  ScoreTaskReport::Report(session_(*this), gain);

  // Holds references, so setting shown below writes to the run's own flag and keeps the text from
  // coming again.
  struct Mark {
    bool& shown;
    int32_t threshold;
    const std::vector<GameObject*>& texts;
  };
  const Mark marks[] = {
      {modules().mesNormalTextGood, modules().scoreNormalTextGood, modules().textGood},
      {modules().mesNormalTextAwesome, modules().scoreNormalTextAwesome, modules().textAwesome},
      {modules().mesNormalTextPerfect, modules().scoreNormalTextPerfect, modules().textPerfect},
      {modules().mesNormalTextExellent, modules().scoreNormalTextExellent, modules().textExcellent}};
  for (const Mark& m : marks) {
    if (m.shown) continue;
    // The first mark not yet shown is the only one tested this frame.
    if (modules().scorePlayer >= float(m.threshold)) {
      ShowTextEffect(m.texts);
      m.shown = true;
    }
    break;
  }
}

void TerrainController::StepRivals() {
  Modules& m = modules();
  GameObject* panel = m.panelHighScoreNow;
  if (!panel || !panel->activeInHierarchy()) return;
  const float score = m.scorePlayer;
  // One friend at most is counted per frame, taken from the back of the list.
  if (!m.fbHighFriend.empty() && score >= m.fbHighFriend.back()) {
    m.fbHighFriend.pop_back();
    if (TaskReporter* tasks = session_(*this).taskReporter.get()) {
      tasks->Report(TaskEvent::friendBeaten, 1);
    }
  }
  // totalScoreNow is the score to beat at present; until it is reached just the gap is updated.
  if (score < m.totalScoreNow) {
    highScoreLeft = RoundToInt(m.totalScoreNow - score);
    return;
  }
  std::vector<float>& scores = m.fbHighScore;
  std::vector<std::string>& names = m.fbNameEnemy;
  std::vector<std::string>& avatars = m.fbAvatarEnemy;
  CreateEffectAvatar();
  if (scores.empty()) {
    // The player's own best was the last to beat.
    panel->SetActive(false);
    m.winRunning = 1;
    highScoreLeft = -1;
    return;
  }
  if (scores.size() == 1) {
    panel->SetActive(false);
    m.winRunning = m.countryEnemy == 1 ? 3 : 2;
    highScoreLeft = -1;
  } else {
    // The last entry belongs to the rival just beaten, so the next is the one before it: with
    // scores {900, 500, 300}, passing 300 makes 500 the new mark.
    size_t next = scores.size() - 2;
    nameRivalNow = next < names.size() ? names[next] : std::string();
    // Only the letters a to z are raised; other bytes, such as those of accented letters, stay as
    // they are.
    for (char& ch : nameRivalNow)
      if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
    m.totalScoreNow = scores[next];
  }
  // The three lists are shortened together so that one index keeps meaning the same rival.
  scores.pop_back();
  if (!names.empty()) names.pop_back();
  if (!avatars.empty()) avatars.pop_back();
}

void TerrainController::CreateEffectAvatar() {
  const float now = float(world().clock().time);
  // Rivals passed within 0.2 s of each other share one effect.
  if (now - oldTimeEffect < 0.2f) return;
  oldTimeEffect = now;
  if (!effectAvatarCopy_) return;
  // One pooled copy, restarted, instead of a new object per rival.
  effectAvatarCopy_->SetActive(false);
  effectAvatarCopy_->SetActive(true);
  // The earlier timer has to go, or it would cut the restarted effect short.
  Cancel(hideAvatar_);
  Schedule(hideAvatar_, 1.0f);
}

void TerrainController::HideEffectAvatar() { SetShown(effectAvatarCopy_, false); }

void TerrainController::ShowTextEffect(const std::vector<GameObject*>& texts) {
  GameObject* parent = modules().parentTextEffect;
  const int lang = modules().indexLanguage;
  // The list holds one banner per language; without one for the present language nothing is shown
  // and no sound is played.
  if (!parent || lang < 0 || size_t(lang) >= texts.size() || !texts[size_t(lang)]) return;
  const GameObject* banner = texts[size_t(lang)];
  for (GameObject* c : parent->children()) c->SetActive(false);
  GameObject* copy = nullptr;
  // Each banner is instantiated once and its copy reused. Switching it off and on below makes it
  // start again.
  for (auto& [source, made] : bannerCopies_)
    if (source == banner) copy = made;
  if (!copy) {
    copy = world().Instantiate(*banner, parent);
    bannerCopies_.emplace_back(banner, copy);
  }
  copy->SetActive(false);
  copy->SetActive(true);
  session_(*this).audio.PlayAudioClipFree(session_(*this).audio.clips.audioBonusText);
}

int TerrainController::FormatScore(float score, char* out, int size) {
  if (!out || size <= 0) return 0;
  // A score of 1234 gives "00001234". snprintf returns the length the full text would need, so the
  // result is cut to what fits before the terminator: a buffer of 5 returns 4.
  int n = std::snprintf(out, size_t(size), "%08d", RoundToInt(score));
  return n < 0 ? 0 : std::min(n, size - 1);
}

VT_REGISTER_COMPONENT(TerrainController)

}  // namespace vt
