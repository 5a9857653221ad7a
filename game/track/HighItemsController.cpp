/*
 * Lays a line of coin groups at a set height and distance ahead while a flight is on, and lends
 * pooled effects to the pickups. Each fixed step waits until the last group has come near enough,
 * then lays the next hidden one; the count of groups laid decides when power-ups join and when the
 * line changes lane. Groups hang under the track's newest segment, which carries them along and
 * hides them when it is recycled, and so makes them free to lay again. When the flight ends they
 * are hidden together.
 */
#include "game/track/HighItemsController.h"

#include <algorithm>

#include "engine/platform/Numbers.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/track/ItemInformation.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"

namespace vt {

namespace {
// Sideways distance between lanes: indexes -1, 0 and 1 lie at x -5, 0 and 5.
constexpr float kLane = 5;

// PlacePowerUps leaves these kinds out during a rocket, cable or jet ball flight and drops about
// half of them under the jumper.
bool FlightKind(TypeItems k) {
  return k == TypeItems::jetpack || k == TypeItems::hoverbike || k == TypeItems::jetball;
}

// The first effect of a pool that is not playing, or null when all are busy. One left shown under a
// coin group that was hidden before it finished plays no more, so it is free too.
GameObject* FreeEffect(const std::vector<GameObject*>& pool) {
  for (GameObject* e : pool)
    if (e && !e->destroyed() && (!e->activeSelf() || !e->activeInHierarchy())) return e;
  return nullptr;
}

// With the whole pool busy the effect is dropped. The point is set before showing, so the effect
// does not start at its old place.
void PlayAt(const std::vector<GameObject*>& pool, Vec3 point) {
  if (GameObject* e = FreeEffect(pool)) {
    e->transform().setPosition(point);
    e->SetActive(true);
  }
}
}  // namespace

void HighItemsController::Reflect(TypeBuilder<HighItemsController>& t) {
  t.field("heighItems", &HighItemsController::heighItems)
      .field("farMaxItems", &HighItemsController::farMaxItems)
      .field("rangeChange", &HighItemsController::rangeChange)
      .field("percentItems", &HighItemsController::percentItems)
      .range(0, 100)
      .field("listCoins", &HighItemsController::listCoins)
      .field("listItems", &HighItemsController::listItems)
      .field("listParCoins", &HighItemsController::listParCoins)
      .field("listParEatCoins", &HighItemsController::listParEatCoins)
      .field("listParEatItems", &HighItemsController::listParEatItems)
      .field("listParBoom", &HighItemsController::listParBoom);
}

void HighItemsController::Start() {
  modules().poolOthers = &gameObject();
  candidates_.reserve(listItems.size());
}

void HighItemsController::OnDestroy() {
  Modules& m = modules();
  // Cleared only while it still names this object, so a controller registered later keeps its
  // entry.
  if (m.poolOthers == &gameObject()) m.poolOthers = nullptr;
}

void HighItemsController::ResetAllItems() {
  for (GameObject* g : listCoins)
    if (g) g->SetActive(false);
  for (GameObject* g : listItems)
    if (g) g->SetActive(false);
}

// The upper end is lowered by one: a rangeChange of {15, 30} draws a run of 15 to 29.
void HighItemsController::StartLaneRun() {
  runCoinLane = 1;
  totalCoinLane = world().Get<Random>().Range(RoundToInt(rangeChange.x), RoundToInt(rangeChange.y) - 1);
}

void HighItemsController::Place(GameObject& g, float x) {
  // Hung under the newest segment it travels with the track and is recycled with it.
  const TerrainController* track = session_(*this).track.get();
  GameObject* newest =
      track && !track->listShowTerrain.empty() ? &track->listShowTerrain.back()->gameObject() : nullptr;
  g.SetParent(newest, true);
  g.SetActive(true);
  // The position comes after the new parent and before CallStart, which reads z to decide whether
  // the pickup may show.
  g.transform().setPosition({x, heighItems, farMaxItems});
  if (auto* item = g.GetComponent<ItemInformation>()) item->CallStart();
}

void HighItemsController::FixedUpdate() {
  Modules& m = modules();
  if (m.statusGame != StatusGame::play) return;
  const bool flight = m.useJumper || m.useRocket || m.useCable || m.useJetBall;
  if (!flight) {
    // lockAllItem makes the clearing run once after a flight, not at every step on the ground.
    if (!lockAllItem) {
      ResetAllItems();
      lockAllItem = true;
    }
    return;
  }
  lockAllItem = false;
  if (listCoins.empty()) return;
  oldIndexCoins = std::clamp(oldIndexCoins, 0, int(listCoins.size()) - 1);
  GameObject* last = listCoins[size_t(oldIndexCoins)];
  // A hidden last group means the line was cleared or went away with its segment, so that same
  // group opens a new run.
  if (!Shown(last)) {
    if (!last) return;
    Place(*last, float(indexLane) * kLane);
    StartLaneRun();
  } else if (last->transform().position().z > farMaxItems - distance) {
    // With farMaxItems 50 and distance 5, the last group must come from z 50 to 45 before another
    // is laid.
    return;
  } else {
    int next = -1;
    for (size_t i = 0; i < listCoins.size() && next < 0; ++i)
      if (listCoins[i] && !Shown(listCoins[i])) next = int(i);
    if (next < 0) return;
    float x = float(indexLane) * kLane;
    if (oldLane != indexLane) {
      // Half-way between the lanes right after a change.
      x = 2.5f * float(indexLane != 0 ? indexLane : oldLane);
      oldLane = indexLane;
    }
    Place(*listCoins[size_t(next)], x);
    oldIndexCoins = next;
    runCoinLane += 1;
  }
  // The count rises by one per group, so this matches once in a run: with rangeChange.x 20, at
  // count 10.
  if (runCoinLane == RoundToInt(rangeChange.x * 0.5f)) PlacePowerUps();
  if (runCoinLane >= totalCoinLane) {
    // oldLane keeps the lane being left, which makes the next group lie between the two. A side
    // lane leads back to the middle and the middle to either side, so a change spans one lane.
    oldLane = indexLane;
    Random& rng = world().Get<Random>();
    indexLane = indexLane != 0 ? 0 : (rng.Range(0, 1) == 0 ? -1 : 1);
    StartLaneRun();
  }
}

void HighItemsController::PlacePowerUps() {
  Modules& m = modules();
  Random& rng = world().Get<Random>();
  if (!(rng.Range(0, 99) < percentItems || m.useJumper)) return;
  const bool highFlight = m.useRocket || m.useCable || m.useJetBall;
  candidates_.clear();
  for (GameObject* g : listItems) {
    if (!g || Shown(g)) continue;
    const auto* item = g->GetComponent<ItemInformation>();
    const TypeItems k = item ? item->typeItem : TypeItems::coin;
    if (k == TypeItems::hoverbike && !m.allowHoverbike) continue;
    if (FlightKind(k) && highFlight) continue;
    if (FlightKind(k) && m.useJumper && rng.Range(0, 99) >= 50) continue;
    candidates_.push_back(g);
  }
  const int count = m.useJumper ? 2 : rng.Range(1, 2);
  int lanes[2] = {0, 0};
  if (count == 2) {
    if (candidates_.size() < 2) return;
    // indexLane is -1, 0 or 1, so two lanes remain: with the coins in lane 1 they are -1 and 0.
    int n = 0;
    for (int lane = -1; lane <= 1; ++lane)
      if (lane != indexLane) lanes[n++] = lane;
  } else {
    if (candidates_.empty()) return;
    lanes[0] = indexLane != 0 ? 0 : (rng.Range(0, 1) == 0 ? -1 : 1);
  }
  for (int i = 0; i < count; ++i) {
    const size_t pick = size_t(rng.Range(0, int(candidates_.size()) - 1));
    GameObject* g = candidates_[pick];
    // Removing the pick keeps the second lane from getting the same object.
    candidates_.erase(candidates_.begin() + std::ptrdiff_t(pick));
    Place(*g, float(lanes[i]) * kLane);
  }
}

// Hung under the group, the effect travels with it and disappears when the group is hidden.
void HighItemsController::PlayEffectCoin(GameObject& group) {
  if (GameObject* e = FreeEffect(listParCoins)) {
    e->SetParent(&group, false);
    e->transform().setLocalPosition({});
    e->SetActive(true);
  }
}

void HighItemsController::PlayEffectEatCoins(Vec3 point) { PlayAt(listParEatCoins, point); }
void HighItemsController::PlayEffectEatItems(Vec3 point) { PlayAt(listParEatItems, point); }
void HighItemsController::PlayEffectBoom(Vec3 point) { PlayAt(listParBoom, point); }

VT_REGISTER_COMPONENT(HighItemsController)

}  // namespace vt
