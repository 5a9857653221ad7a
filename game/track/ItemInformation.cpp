/*
 * Decides at each start whether a pickup shows, then runs it until it has passed behind the
 * runner. CallStart tests the game state, rolls the chance and prepares the children or the token
 * model; startNow then lets Update spin, drift, sound and retire it. The children of a coin or
 * flight-line pickup stay hidden until PopIn finds it in range. ResetItem and ClearOnRevive end a
 * pass early, while checkShowItems and playedAudio carry between frames what is still to be done.
 */
#include "game/track/ItemInformation.h"

#include <cmath>

#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/core/EffectSound.h"
#include "game/track/DailyTokenModels.h"
#include "game/track/MoveToMagnet.h"
#include "game/track/PickupRewards.h"

namespace vt {

void ItemInformation::Reflect(TypeBuilder<ItemInformation>& t) {
  t.field("typeItem", &ItemInformation::typeItem)
      .range(0, kTypeItemsCount - 1)
      .field("percentShow", &ItemInformation::percentShow)
      .field("speedMove", &ItemInformation::speedMove)
      .field("objectOther", &ItemInformation::objectOther)
      .field("objectMore", &ItemInformation::objectMore)
      .field("pointFllow", &ItemInformation::pointFllow)
      .field("meshShow", &ItemInformation::meshShow)
      .field("speedRotate", &ItemInformation::speedRotate)
      .field("heightItem", &ItemInformation::heightItem)
      .field("audioPlay", &ItemInformation::audioPlay)
      .field("valueText", &ItemInformation::valueText)
      .field("indexText", &ItemInformation::indexText);
  t.method("CallStart", &ItemInformation::CallStart).method("ResetItem", &ItemInformation::ResetItem);
}

bool ItemInformation::CoinTakeable() const {
  const GameObject& g = gameObject();
  if (!g.activeInHierarchy()) return false;
  // A coin on its way to a magnet is credited on arrival, so it does not count as takeable
  // meanwhile.
  if (const MoveToMagnet* pull = g.GetComponent<MoveToMagnet>(); pull && pull->Pulling()) return false;
  // A coin's first child is its visible model; a coin without one is its own model.
  return g.childCount() == 0 || g.GetChild(0)->activeInHierarchy();
}

bool ItemInformation::Hidden(const Modules& m, float z) const {
  const TypeItems k = typeItem;
  if (m.useTakeBag && k != TypeItems::endBag) return true;
  if (m.gameGuide == "YES" && k != TypeItems::trap && k != TypeItems::playAudio) return true;
  // A water ramp is no hazard but the boat's only way out of the water: neither the start's clearing
  // nor a flight hides it, for a run that starts or lands on the water before it.
  const bool wayOut = k == TypeItems::waterRamp;
  if (m.statusGame != StatusGame::play && k != TypeItems::playAudio) {
    const StatusGame s = m.statusGame;
    if (s == StatusGame::pause || s == StatusGame::over || s == StatusGame::stop) return true;
    // Before and around the start, nothing shows close enough to be run into at once; a bonus road's
    // own pickups are laid as it opens.
    const bool nearCheck = s == StatusGame::menu || s == StatusGame::start || s == StatusGame::flyScene ||
                           (s == StatusGame::bonusEffect && !m.useBonus);
    // A drifting pickup needs more room: with rangeTakeOff 30 and speedMove -0.5 the limit is 30 +
    // 50, so at z 80 or nearer it is hidden.
    if (nearCheck && !wayOut && z <= m.rangeTakeOff + std::fabs(speedMove) * 100) return true;
  }
  // These flights clear the ground pickups but keep the flight-line ones, the traps, the bag's end
  // and the water ramp. The jumper is not part of this test.
  if ((m.useRocket || m.useCable || m.useJetBall) && !heightItem && k != TypeItems::trap &&
      k != TypeItems::endBag && !wayOut)
    return true;
  if (k == TypeItems::missions && !session_(*this).daily.MissionActive()) return true;
  if (k == TypeItems::challenge && !session_(*this).daily.ChallengeActive()) return true;
  return false;
}

void ItemInformation::CallStart() {
  Modules& m = modules();
  GameObject& self = gameObject();
  if (Hidden(m, transform().position().z)) {
    startNow = false;
    self.SetActive(false);
    return;
  }
  int r = world().Get<Random>().Range(0, 99);
  // The roll is 0 to 99, so a percentShow of 100 passes every time, 0 at no time, and 30 for the
  // rolls 0 to 29. On a miss the objectOther entries start in its place.
  if (r >= percentShow) {
    CallStartObject(objectOther);
    startNow = false;
    self.SetActive(false);
    return;
  }
  CallStartObject(objectMore);
  if (PopsIn()) {
    // Hides the children but not the object itself, whose Update later shows them through PopIn.
    for (GameObject* c : self.children()) c->SetActive(false);
    checkShowItems = true;
  }
  // A letter token carries the next letter of the challenge word; with none due it stays away.
  if (typeItem == TypeItems::challenge && !session_(*this).daily.NextLetter(valueText, indexText)) {
    startNow = false;
    self.SetActive(false);
    return;
  }
  // The day's tokens wear the model of the mission's token kind or of their letter; without one
  // they stay away.
  if ((typeItem == TypeItems::missions || typeItem == TypeItems::challenge) && !ShowTokenModel()) {
    startNow = false;
    self.SetActive(false);
    return;
  }
  startNow = true;
  playedAudio = false;
}

bool ItemInformation::ShowTokenModel() {
  const Modules& m = modules();
  const GameObject* entry = nullptr;
  if (typeItem == TypeItems::missions) {
    // A mission text that does not parse leaves entry null, and the token then stays hidden.
    DailyGoals::Mission mission;
    if (DailyGoals::ParseMission(m.dataMissionsUse, mission))
      entry = DailyTokenModels::Mission(m, mission.token);
  } else {
    // The letter comes from NextLetter, which CallStart therefore has to call first.
    entry = DailyTokenModels::Letter(m, valueText);
  }
  GameObject* holder = Modules::SearchByName(&gameObject(), "Model");
  if (!entry || !holder) return false;
  // Update spins whatever meshShow names on a mission token, so it has to follow the model chosen
  // for this pass.
  meshShow = DailyTokenModels::Show(world(), *holder, *entry);
  return true;
}

// The barrier type is looked up at the first call and kept, so it has to be registered by then to
// be found.
void ItemInformation::CallStartObject(const std::vector<GameObject*>& list) {
  // Obstacles are another part's: started by their registered name when that part exists.
  static const TypeInfo* barrier = Registry::Get().Find("BarrierController");
  auto start = [](GameObject& g) -> bool {
    if (auto* item = g.GetComponent<ItemInformation>()) {
      item->CallStart();
      return true;
    }
    if (barrier)
      if (Component* c = g.GetComponent(*barrier))
        if (const MethodInfo* call = barrier->FindMethod("CallStart")) {
          call->call(*c);
          return true;
        }
    return false;
  };
  for (GameObject* g : list) {
    if (!g) continue;
    // Shown first, since the entry's own CallStart may hide it again.
    g->SetActive(true);
    // An entry that starts by itself is done; otherwise its direct children are tried, and nothing
    // deeper.
    if (start(*g)) continue;
    for (GameObject* c : g->children()) start(*c);
  }
}

void ItemInformation::ResetItem() {
  playedAudio = false;
  startNow = false;
  transform().setLocalRotation(Quat::Identity());
  if (meshShow) meshShow->transform().setLocalRotation(Quat::Identity());
}

// Returns whether the pickup was cleared, so false means a marker was left as it was.
bool ItemInformation::ClearOnRevive() {
  switch (typeItem) {
    case TypeItems::nextGate:
    case TypeItems::startTunner:
    case TypeItems::endTunner:
    case TypeItems::startBridge:
    case TypeItems::endBridge:
      return false;
    default:
      break;
  }
  ResetItem();
  gameObject().SetActive(false);
  return true;
}

void ItemInformation::Update() {
  if (!startNow) return;
  Modules& m = modules();
  const float dt = world().clock().deltaTime;
  if (meshShow && meshShow->activeSelf() && typeItem != TypeItems::challenge)
    meshShow->transform().Rotate({0, speedRotate * dt, 0});
  Vec3 pos = transform().position();
  if (m.statusGame == StatusGame::play) {
    // Drift begins within rangeRunObj. With speedMove -0.1, speedGame 10 and a frame of 0.02 s, z
    // changes by -1.
    if (speedMove != 0 && pos.z <= m.rangeRunObj) {
      pos.z += speedMove * m.speedGame * 50 * dt;
      transform().setPosition(pos);
    }
    // playedAudio keeps this to one sound per pass; CallStart and ResetItem arm it again.
    if (pos.z <= m.rangeShowCoin && pos.x > -50 && pos.x < 50 && !playedAudio && !audioPlay.empty()) {
      playedAudio = true;
      session_(*this).audio.PlayAudioClipFree(EffectSound::Resolve(world(), audioPlay));
    }
    // Far enough behind the runner the pass ends. A boomTNT that gets here while still live counts
    // as avoided.
    if (pos.z <= -m.rangeHireBack) {
      if (typeItem == TypeItems::boomTNT) PickupRewards::AvoidedBarrel(session_(*this));
      startNow = false;
      gameObject().SetActive(false);
      return;
    }
  }
  // Runs in other game states too; outside play PopIn leaves out just the effect.
  if (checkShowItems && PopsIn()) PopIn(m, pos);
}

void ItemInformation::PopIn(const Modules& m, Vec3 pos) {
  const bool flight = m.useJumper || m.useRocket || m.useCable || m.useJetBall;
  const bool highFlight = m.useRocket || m.useCable || m.useJetBall;
  // A flight-line pickup waits for a flight, the jumper included; a ground group waits until no
  // rocket, cable or jet ball is in use.
  if (heightItem ? !flight : highFlight) return;
  const GameObject* runner = m.mainCharacter;
  const float runnerZ = runner ? runner->transform().position().z : 0.0f;
  // The group opens between the runner and rangeShowCoin. Once level with the runner or behind, it
  // stays closed. Without a runner, z 0 is used instead.
  if (pos.z > m.rangeShowCoin || std::fabs(pos.x) > 50 || pos.z <= runnerZ) return;
  if (m.reducedEffect <= 1 && m.statusGame == StatusGame::play)
    PickupRewards::PlayEffectCoin(session_(*this), gameObject());
  for (GameObject* c : gameObject().children()) c->SetActive(true);
  checkShowItems = false;
}

VT_REGISTER_COMPONENT(ItemInformation)

}  // namespace vt
