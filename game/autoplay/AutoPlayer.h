// The autoplay bot: it looks ahead along each lane with ray casts on the obstacle and pickup
// layers and plays by swiping into the World's InputQueue, as a player's finger would; it never moves
// the runner itself. On the main page's object; owned by it. --autoplay and autoplay-on/-off switch it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "game/core/GameSession.h"
#include "game/core/TypeItems.h"

namespace vt {

class HeroController;
class Collider;
class InputQueue;
class PhysicsWorld;

class AutoPlayer : public Behaviour<AutoPlayer> {
  VT_COMPONENT(AutoPlayer)
 public:
  // Playing now.
  bool playing = false;
  // How far ahead it looks, in seconds of track at the current speed (and at least minLook units).
  float lookSeconds = 1.4f;
  float minLook = 30;
  // When to jump or roll: the obstacle this many seconds away.
  float jumpSeconds = 0.32f, rollSeconds = 0.3f;
  // Heights above the runner's feet of the low ray (things to jump over), the middle one (walls) and
  // the high one (things to roll under).
  float lowRay = 0.4f, midRay = 1.5f, highRay = 2.4f;
  // Frames between two moves, so a swipe has been read and begun before the next.
  int32_t settleFrames = 6;

  static void Reflect(TypeBuilder<AutoPlayer>& t) {
    t.field("playing", &AutoPlayer::playing)
        .field("lookSeconds", &AutoPlayer::lookSeconds)
        .field("minLook", &AutoPlayer::minLook)
        .field("jumpSeconds", &AutoPlayer::jumpSeconds)
        .field("rollSeconds", &AutoPlayer::rollSeconds)
        .field("lowRay", &AutoPlayer::lowRay)
        .field("midRay", &AutoPlayer::midRay)
        .field("highRay", &AutoPlayer::highRay)
        .field("settleFrames", &AutoPlayer::settleFrames);
  }

  // What lies ahead in one lane: the nearest thing of each kind, in units ahead (or -1).
  struct Lane {
    float wall = -1;      // too tall to jump and too low to roll under: change lanes
    float low = -1;       // jump over it
    float high = -1;      // roll under it
    float coin = -1;      // the nearest pickup
    bool beside = false;  // something solid right beside the runner in this lane
    float powerUp = -1;   // the nearest power-up or stock item worth a lane change
  };
  enum class Move { none, left, right, up, down };

  // The move for what lies ahead: `lanes` from minLane, `now` the runner's lane; a pure choice.
  static Move Choose(const Lane* lanes, int minLane, int maxLane, int now, float speed, float look,
                     float jumpAt, float rollAt, bool grounded);

  // Power-ups first: a lane change towards the nearest one ahead that can be reached safely, or none.
  static Move SeekPowerUp(const Lane* lanes, int minLane, int maxLane, int now);
  // The kinds of pickup worth leaving a lane of coins for.
  static bool WorthSeeking(TypeItems kind);

  AutoPlayer() = default;
  AutoPlayer(const AutoPlayer& o);

  void Awake() override;
  void OnDestroy() override;

  // Moves made since it started playing (for tests and benchmarks).
  int movesMade() const { return moves_; }

 private:
  // Runs at the start of each frame, before the page reads the frame's input.
  struct Hook : WorldSystem {
    AutoPlayer* owner = nullptr;
    void FrameBegin(World&) override;
  };
  void Think();
  Lane Look(PhysicsWorld& physics, Vec3 feet, float x, float look);
  // A jump out of a roll when a barrier low down comes before the roll is over.
  Move OutOfRoll(HeroController& hero, const Lane& here, float speed) const;
  // Where it looks from: the feet, or where an airborne runner will come down.
  Vec3 LookFrom(PhysicsWorld& physics, Vec3 feet, bool grounded) const;
  // The distance of a wall hit as a standing obstacle's of the same time to contact.
  float Oncoming(const RaycastHit& hit) const;
  float LookPowerUp(PhysicsWorld& physics, Vec3 feet, float x, float look);
  void Swipe(Move m);

  Hook hook_;
  InputQueue* input_ = nullptr;
  int wait_ = 0;
  int moves_ = 0;
  std::vector<Collider*> near_;    // the overlap's answers, kept so a frame allocates nothing
  float trackSpeed_ = 0;           // units a second the track comes at, this frame
  std::vector<RaycastHit> along_;  // every pickup along a lane, kept for the same reason
  SessionRef session_;
};

}  // namespace vt
