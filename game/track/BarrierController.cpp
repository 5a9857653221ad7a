#include "game/track/BarrierController.h"

#include <cmath>

#include "engine/platform/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "game/core/EffectSound.h"
#include "game/core/TaskEvent.h"

namespace vt {

namespace {

// Moving obstacles need this much more room at the start per unit of their own speed.
constexpr float kTakeOffPerSpeed = 100;
constexpr float kShortObstacle = 3;
constexpr float kHornHeight = 7, kHornSide = 5;
constexpr float kClearBehindSide = 1.5f;

}  // namespace

void BarrierController::Reflect(TypeBuilder<BarrierController>& t) {
  using B = BarrierController;
  t.field("lengthBarrier", &B::lengthBarrier)
      .field("percentShow", &B::percentShow)
      .field("speedMove", &B::speedMove)
      .field("objectOther", &B::objectOther)
      .field("objectMore", &B::objectMore)
      .field("farMoreHide", &B::farMoreHide)
      .field("listLights", &B::listLights)
      .field("audioHorn", &B::audioHorn)
      .field("percentPlay", &B::percentPlay)
      .field("listMaterials", &B::listMaterials)
      .field("listLiveries", &B::listLiveries)
      .field("distancePlay", &B::distancePlay);
  t.method("CallStart", &B::CallStart).method("ResetBarrier", &B::ResetBarrier);
}

// The lookup result is kept from the first call, even when it is null, so the component type must
// be registered before then. An object without the component or its method is passed over quietly.
void BarrierController::StartPickup(GameObject& o) {
  static const TypeInfo* type = Registry::Get().Find("ItemInformation");
  if (!type) return;
  Component* c = o.GetComponent(*type);
  if (!c) return;
  if (const MethodInfo* start = type->FindMethod("CallStart")) start->call(*c);
}

// A 10 long obstacle centred at z 30 has its front at 25.
float BarrierController::Front() const { return transform().position().z - 0.5f * lengthBarrier; }

// Objects are switched on before they are started because an obstacle's CallStart may switch
// itself off again; the other order would undo that. CallStart comes back here with its own lists,
// so the lists must not lead back to an obstacle still being started.
void BarrierController::CallStartObject(const std::vector<GameObject*>& list) {
  for (GameObject* o : list) {
    if (!o) continue;
    o->SetActive(true);
    if (auto* b = o->GetComponent<BarrierController>()) {
      b->CallStart();
      continue;
    }
    static const TypeInfo* pickup = Registry::Get().Find("ItemInformation");
    if (pickup && o->GetComponent(*pickup)) {
      StartPickup(*o);
      continue;
    }
    // Anything else is taken as a group: its direct children are shown and tried as pickups, but
    // nothing deeper is.
    for (GameObject* c : o->children()) {
      c->SetActive(true);
      StartPickup(*c);
    }
  }
}

void BarrierController::CallStart() {
  Modules& m = modules();
  const StatusGame s = m.statusGame;
  auto hide = [this] {
    startNow = false;
    gameObject().SetActive(false);
  };
  if (m.useTakeBag || m.gameGuide == "YES" || s == StatusGame::pause || s == StatusGame::over ||
      s == StatusGame::stop)
    return hide();
  // bonusEffect counts as before the start only while useBonus is off. The room then asked for
  // grows with own speed in either direction: a speedMove of -0.5 adds 50 to rangeTakeOff.
  bool beforeStart = s == StatusGame::menu || s == StatusGame::start || s == StatusGame::flyScene ||
                     (s == StatusGame::bonusEffect && !m.useBonus);
  // Nothing stands where a runner about to start could not get away from it.
  if (beforeStart && Front() <= m.rangeTakeOff + std::fabs(speedMove) * kTakeOffPerSpeed) return hide();
  // The limit is inclusive: during these rides a length of 3 is dropped and 3.5 stays.
  if ((m.useRocket || m.useCable || m.useJetBall) && lengthBarrier <= kShortObstacle) return hide();
  Random& random = world().Get<Random>();
  // The roll runs from 0 to 99, so a percentShow of 30 passes on 0 to 29, 100 passes on every roll
  // and 0 on none.
  if (random.RangeExclusive(0, 100) < percentShow) {
    CallStartObject(objectMore);
    if (listLights) listLights->SetActive(false);
    // Arms the horn again for this pass; Update sets the flag once the chance is used.
    statusPlay = false;
    startNow = true;
    if (!listMaterials.empty() && !listLiveries.empty()) {
      // Drawn once outside the loop so that all parts wear the same livery.
      Color livery = listLiveries[size_t(random.RangeExclusive(0, int(listLiveries.size())))];
      for (GameObject* part : listMaterials)
        if (part)
          if (auto* r = part->GetComponent<MeshRenderer>()) r->color = livery;
    }
  } else {
    CallStartObject(objectOther);
    hide();
  }
}

// Reached only from Update's distance test, so obstacles hidden by CallStart or by a revive are
// not reported as passed.
void BarrierController::Retire() {
  startNow = false;
  GameSession& session = session_(*this);
  if (TaskReporter* tasks = session.taskReporter.get()) {
    if (gameObject().CompareTag("Barrier")) {
      tasks->Report(TaskEvent::barrierPassed, 1);
    } else if (gameObject().CompareTag("MonoTrain") || gameObject().CompareTag("GroundTrain")) {
      tasks->Report(TaskEvent::trainPassed, 1);
    }
  }
  gameObject().SetActive(false);
}

void BarrierController::Update() {
  Modules& m = modules();
  if (m.statusGame == StatusGame::over && m.mainCharacter) {
    // The crash slide must not push what lies just behind into the runner.
    Vec3 p = transform().position();
    Vec3 r = m.mainCharacter->transform().position();
    // The far end plus farMoreHide must lie behind z 0: a 10 long obstacle at z -8 ends at -3 and
    // is hidden if it is also within 1.5 sideways of the runner.
    if (p.z + 0.5f * lengthBarrier + farMoreHide < 0 && std::fabs(p.x - r.x) < kClearBehindSide)
      gameObject().SetActive(false);
    return;
  }
  if (!startNow || m.statusGame != StatusGame::play) return;
  // Taken before the move, so the tests below use the position from the start of this frame.
  const float front = Front();
  if (front <= m.rangeRunObj && speedMove != 0) {
    Vec3 p = transform().position();
    // A speedMove of -0.5 at speedGameNow 1 moves the obstacle 25 units a second towards lower z.
    p.z += speedMove * m.speedGameNow * kMoveScale * world().clock().deltaTime;
    transform().setPosition(p);
  }
  // With length 10, rangeHireBack 20 and farMoreHide 0, it retires once the front is at -30, when
  // the far end is 20 behind.
  if (front <= -lengthBarrier - m.rangeHireBack - farMoreHide) return Retire();
  if (statusPlay || front > distancePlay) return;
  // Set before the checks below, so a runner out of reach or a failed roll uses up the chance for
  // this pass.
  statusPlay = true;
  GameObject* runner = m.mainCharacter;
  if (!runner) return;
  Vec3 p = transform().position(), r = runner->transform().position();
  if (std::fabs(p.y - r.y) > kHornHeight || std::fabs(p.x - r.x) > kHornSide) return;
  if (world().Get<Random>().RangeExclusive(0, 100) >= percentPlay) return;
  session_(*this).audio.PlayAudioClipFree(EffectSound::Resolve(world(), audioHorn));
  if (listLights) listLights->SetActive(true);
}

VT_REGISTER_COMPONENT(BarrierController)

}  // namespace vt
