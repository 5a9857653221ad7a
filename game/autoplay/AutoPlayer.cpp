#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/input/InputQueue.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameLayers.h"
#include "game/run/PageMainGame.h"
#include "game/runner/HeroController.h"
#include "game/track/BarrierController.h"
#include "game/track/ItemInformation.h"
#include "game/track/TerrainController.h"

namespace vt {

namespace {
constexpr int kMaxLanes = 5;
constexpr unsigned kBarriers = 1u << GameLayers::kBarrier;
constexpr unsigned kItems = 1u << GameLayers::kItem;
constexpr unsigned kGround = 1u << GameLayers::kTerrain;
// Where it looks for ground under a lane, in units ahead.
constexpr float kGroundChecks[] = {0, 4, 10, 18};
constexpr float kSwipe = 140;  // screen pixels, well past the page's threshold
// A hit nearer than this cannot be dodged any more; a lane change needs this much room ahead.
constexpr float kRoomToChange = 8;
// A wall this close behind a power-up leaves no room to get out of its lane again.
constexpr float kRoomAfterPowerUp = 20;
// Hits this close together along a lane are faces of one thing.
constexpr float kSameThing = 3;
// How much farther the wall ray reaches, to see a train coming at the runner as soon as a standing
// one: at most this many times the track's speed closing.
constexpr float kOncomingReach = 1.6f;
// How far down it looks for where an airborne runner lands.
constexpr float kLandingReach = 30;

float Nearest(float a, float b) { return a < 0 ? b : (b < 0 ? a : std::min(a, b)); }

// A lane whose next barrier comes before a lane change into it is over, and the jump or roll with
// it, is not entered yet: a wall still far enough off here can wait until that barrier is passed.
constexpr float kEnterSeconds = 0.3f;
bool TooSoonToEnter(const AutoPlayer::Lane& l, float speed) {
  const float d = Nearest(l.low, l.high);
  return d >= 0 && d < speed * kEnterSeconds;
}
}  // namespace

AutoPlayer::AutoPlayer(const AutoPlayer& o)
    : Behaviour<AutoPlayer>(o),
      playing(o.playing),
      lookSeconds(o.lookSeconds),
      minLook(o.minLook),
      jumpSeconds(o.jumpSeconds),
      rollSeconds(o.rollSeconds),
      lowRay(o.lowRay),
      midRay(o.midRay),
      highRay(o.highRay),
      settleFrames(o.settleFrames) {}

void AutoPlayer::Awake() {
  input_ = world().Find<InputQueue>();
  near_.reserve(16);
  along_.reserve(64);
  hook_.owner = this;
  world().AddSystem(&hook_);
}

void AutoPlayer::OnDestroy() { world().RemoveSystem(&hook_); }

void AutoPlayer::Hook::FrameBegin(World&) { owner->Think(); }

AutoPlayer::Lane AutoPlayer::Look(PhysicsWorld& physics, Vec3 feet, float x, float look) {
  Lane lane;
  const Vec3 ahead{0, 0, 1};
  RaycastHit hit;
  // Three heights: a wall (a train) fills all of them, a low barrier only the lowest, a bar overhead
  // only the highest. The middle one sees trains alone, even behind a barrier or under a bar.
  if (physics.Raycast({x, feet.y + midRay, feet.z}, ahead, hit, look * kOncomingReach, kBarriers))
    if (float d = Oncoming(hit); d <= look) lane.wall = d;
  auto before = [&lane](float d) { return lane.wall < 0 || d < lane.wall - kSameThing; };
  if (physics.Raycast({x, feet.y + lowRay, feet.z}, ahead, hit, look, kBarriers) && before(hit.distance))
    lane.low = hit.distance;
  if (physics.Raycast({x, feet.y + highRay, feet.z}, ahead, hit, look, kBarriers) && before(hit.distance))
    lane.high = hit.distance;
  // Ground under the lane ahead: where it ends (a gap, the edge of a narrower stretch), the lane is a wall.
  for (float d : kGroundChecks) {
    if (lane.wall >= 0 && lane.wall < d) break;
    RaycastHit ground;
    if (!physics.Raycast({x, feet.y + 2, feet.z + d}, Vec3{0, -1, 0}, ground, 5, kGround,
                         QueryTriggers::Ignore)) {
      lane.wall = Nearest(lane.wall, d);
      break;
    }
  }
  if (physics.Raycast({x, feet.y + 1, feet.z}, ahead, hit, look, kItems, QueryTriggers::Collide))
    lane.coin = hit.distance;
  // A train alongside: a ray that starts inside a box does not see it, an overlap does.
  lane.beside = physics.OverlapSphere({x, feet.y + 1.5f, feet.z + 1}, 1.6f, near_, kBarriers) > 0;
  return lane;
}

// A roll lasts longer than the gap between a bar overhead and a barrier low down behind it: a
// jump stands the runner up and clears the barrier, as a player does.
AutoPlayer::Move AutoPlayer::OutOfRoll(HeroController& hero, const Lane& here, float speed) const {
  if (!hero.isDown || !hero.IsFinishJump() || here.low < 0 || here.low > speed * jumpSeconds)
    return Move::none;
  return here.high >= 0 && here.high < here.low ? Move::none : Move::up;
}

// In the air the runner comes down on whatever is under it: the lanes are looked at from there, or a
// train ahead would pass under the rays of a high jump until the runner lands in front of it.
Vec3 AutoPlayer::LookFrom(PhysicsWorld& physics, Vec3 feet, bool grounded) const {
  RaycastHit hit;
  if (!grounded &&
      physics.Raycast(feet, Vec3{0, -1, 0}, hit, kLandingReach, kGround | kBarriers, QueryTriggers::Ignore))
    feet.y = hit.point.y;
  return feet;
}

// Moving trains: one that drives at the runner closes faster than the track brings it. Its distance
// counts as a standing one's with the same time to contact, so every choice below sees it in time.
float AutoPlayer::Oncoming(const RaycastHit& hit) const {
  const BarrierController* drive =
      hit.gameObject ? hit.gameObject->GetComponent<BarrierController>() : nullptr;
  if (!drive || drive->speedMove >= 0 || !drive->startNow || trackSpeed_ <= 0) return hit.distance;
  const float own = -drive->speedMove * BarrierController::kMoveScale * session_(*this).modules.speedGameNow;
  return hit.distance * trackSpeed_ / (trackSpeed_ + own);
}

AutoPlayer::Move AutoPlayer::Choose(const Lane* lanes, int minLane, int maxLane, int now, float speed,
                                    float look, float jumpAt, float rollAt, bool grounded) {
  auto at = [&](int l) -> const Lane& { return lanes[l - minLane]; };
  // How far a lane is free of walls (look when it is free all the way).
  auto free = [&](int l) { return at(l).wall < 0 ? look : at(l).wall; };
  const Lane& here = at(now);
  // A wall ahead: the free-est neighbour that has room beside the runner.
  if (here.wall >= 0) {
    int best = now;
    float bestFree = free(now);
    for (int l : {now - 1, now + 1}) {
      if (l < minLane || l > maxLane || at(l).beside) continue;
      if (TooSoonToEnter(at(l), speed) && free(now) > speed * kEnterSeconds) continue;
      if (free(l) > bestFree + 1) {
        best = l;
        bestFree = free(l);
      }
    }
    if (best != now) return best < now ? Move::left : Move::right;
  }
  // Things to jump over or roll under, when they come within reach.
  float nearLow = here.low, nearHigh = here.high;
  if (grounded) {
    if (nearHigh >= 0 && nearHigh <= speed * rollAt && (nearLow < 0 || nearHigh <= nearLow))
      return Move::down;
    if (nearLow >= 0 && nearLow <= speed * jumpAt) return Move::up;
  }
  if (const Move seek = SeekPowerUp(lanes, minLane, maxLane, now); seek != Move::none) return seek;
  // Coins, when the way there is as safe as here and nothing must be dodged soon.
  const float soon = Nearest(Nearest(here.low, here.high), here.wall);
  if (here.coin < 0 && (soon < 0 || soon > kRoomToChange * 2)) {
    for (int l : {now - 1, now + 1}) {
      if (l < minLane || l > maxLane || at(l).beside) continue;
      const Lane& there = at(l);
      const float danger = Nearest(Nearest(there.low, there.high), there.wall);
      if (there.coin >= 0 && free(l) >= free(now) && (danger < 0 || danger > kRoomToChange * 2))
        return l < now ? Move::left : Move::right;
    }
  }
  return Move::none;
}

// ---------------------------------------------------------------------------------------------------
// Power-ups

bool AutoPlayer::WorthSeeking(TypeItems kind) {
  switch (kind) {
    case TypeItems::key:
    case TypeItems::sneaker:
    case TypeItems::magnet:
    case TypeItems::jetpack:
    case TypeItems::trampoline:
    case TypeItems::xpoint:
    case TypeItems::hoverboard:
    case TypeItems::scoreBooster:
    case TypeItems::headStart:
    case TypeItems::mysteryBox:
    case TypeItems::hoverbike:
    case TypeItems::boxBonus:
    case TypeItems::jetball:
    case TypeItems::doubleCoin:
    case TypeItems::spinWheel:
    case TypeItems::secretBox:
      return true;
    default:
      // Coins and the day's tokens come by the lane anyway, as the bot goes for coins; barrels,
      // traps and markers are nothing to run for.
      return false;
  }
}

float AutoPlayer::LookPowerUp(PhysicsWorld& physics, Vec3 feet, float x, float look) {
  // Coins stand in front of most power-ups: every pickup along the lane, the nearest worth having.
  physics.RaycastAll({x, feet.y + 1, feet.z}, {0, 0, 1}, along_, look, kItems, QueryTriggers::Collide);
  for (const RaycastHit& hit : along_) {
    const auto* item = hit.gameObject ? hit.gameObject->GetComponent<ItemInformation>() : nullptr;
    if (item && item->startNow && WorthSeeking(item->typeItem)) return hit.distance;
  }
  return -1;
}

AutoPlayer::Move AutoPlayer::SeekPowerUp(const Lane* lanes, int minLane, int maxLane, int now) {
  auto at = [&](int l) -> const Lane& { return lanes[l - minLane]; };
  if (at(now).powerUp >= 0) return Move::none;
  auto danger = [](const Lane& l) { return Nearest(Nearest(l.low, l.high), l.wall); };
  // A lane is safe to cross into when nothing stands beside the runner there, nothing must be dodged
  // at once and no wall stands before `until`, nor so soon after it that there is no getting away.
  auto safe = [&](int l, float until) {
    const Lane& lane = at(l);
    if (lane.beside) return false;
    const float d = danger(lane);
    if (d >= 0 && d <= kRoomToChange * 2) return false;
    return lane.wall < 0 || lane.wall > until + kRoomAfterPowerUp;
  };
  // The nearest power-up one or two lanes away whose way there is safe; one lane at a time.
  int best = now;
  float bestAt = -1;
  for (int step : {-1, 1, -2, 2}) {
    const int l = now + step;
    if (l < minLane || l > maxLane) continue;
    const float p = at(l).powerUp;
    if (p < 0 || (bestAt >= 0 && p >= bestAt)) continue;
    const int side = step < 0 ? -1 : 1;
    const float room = kRoomToChange * float(std::abs(step));
    if (p <= room || !safe(l, p)) continue;
    if (std::abs(step) == 2 && !safe(now + side, room * 2)) continue;
    best = now + side;
    bestAt = p;
  }
  if (best == now) return Move::none;
  return best < now ? Move::left : Move::right;
}

void AutoPlayer::Think() {
  if (input_) {
    if (input_->Has(InputEventType::AutoplayOn)) playing = true;
    if (input_->Has(InputEventType::AutoplayOff)) playing = false;
  }
  if (!playing || !input_ || !isActiveAndEnabled()) return;
  if (wait_ > 0) {
    --wait_;
    return;
  }
  GameSession& session = session_(*this);
  Modules& m = session.modules;
  if (m.statusGame != StatusGame::play || world().clock().timeScale == 0) return;
  if (m.pageMainGame && !m.pageMainGame->CheckNoMessageShow()) return;
  GameObject* runner = m.mainCharacter;
  auto* hero = runner ? runner->GetComponent<HeroController>() : nullptr;
  PhysicsWorld* physics = world().Find<PhysicsWorld>();
  if (!hero || !physics) return;
  // Track speed in units a second, as the track moves itself.
  const TerrainController* track = session.track.get();
  const float speed = (track ? track->numEditSpeed : 36.0f) * std::max(m.speedGameNow, m.speedGame) *
                      std::max(m.speedAddMoreUse, 1.0f);
  const float look = std::max(minLook, speed * lookSeconds);
  trackSpeed_ = speed;
  int minLane = -1, maxLane = 1;
  HeroController::ValidLanes(hero->GetTotalLaneNow(), minLane, maxLane);
  maxLane = std::min(maxLane, minLane + kMaxLanes - 1);
  const Vec3 feet = LookFrom(*physics, runner->transform().position(), hero->IsFinishJump());
  Lane lanes[kMaxLanes];
  for (int l = minLane; l <= maxLane; ++l)
    lanes[l - minLane] = Look(*physics, feet, float(l) * hero->moveLeftRight, look);
  // The power-ups along each lane, for SeekPowerUp.
  for (int l = minLane; l <= maxLane; ++l)
    lanes[l - minLane].powerUp = LookPowerUp(*physics, feet, float(l) * hero->moveLeftRight, look);
  const int now = std::clamp(hero->numberLaneNew, minLane, maxLane);
  const bool grounded = hero->IsFinishJump() && !hero->isDown;
  Move move = Choose(lanes, minLane, maxLane, now, speed, look, jumpSeconds, rollSeconds, grounded);
  if (move == Move::none) move = OutOfRoll(*hero, lanes[now - minLane], speed);
  if (move == Move::none) return;
  // A lane change still under way finishes before the next one.
  if ((move == Move::left || move == Move::right) && !hero->doneMoveLeftRight) return;
  Swipe(move);
}

void AutoPlayer::Swipe(Move move) {
  // A finger's swipe across the middle of the screen (window pixels, y down), all within the frame.
  const float cx = float(input_->screenWidth()) / 2, cy = float(input_->screenHeight()) / 2;
  float dx = 0, dy = 0;
  switch (move) {
    case Move::left:
      dx = -kSwipe;
      break;
    case Move::right:
      dx = kSwipe;
      break;
    case Move::up:
      dy = -kSwipe;
      break;
    case Move::down:
      dy = kSwipe;
      break;
    case Move::none:
      return;
  }
  InputEvent e{InputEventType::PointerDown, Key::None, 0, cx, cy};
  input_->Push(e);
  e.type = InputEventType::PointerMove;
  e.x = cx + dx;
  e.y = cy + dy;
  input_->Push(e);
  e.type = InputEventType::PointerUp;
  input_->Push(e);
  wait_ = settleFrames;
  ++moves_;
}

VT_REGISTER_COMPONENT(AutoPlayer)

}  // namespace vt
