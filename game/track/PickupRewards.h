// What taking a pickup shares between the runner's contact, the magnet and the track: coin credit
// with its task reports, the barrel that was avoided, and the taken-effects with their sounds (through
// the flight-line generator's pools when there is one). Stateless.
#pragma once

#include <initializer_list>

#include "engine/scene/Math.h"

namespace vt {

class GameObject;
class GameSession;

class PickupRewards {
 public:
  struct Goal {
    int id;
    float target;
  };
  // Each goal gets n (with kind 0) on the task list, if one is registered.
  static void Report(GameSession& s, std::initializer_list<Goal> goals, float n);

  // A coin's worth now: 2 while double coins run.
  static int CoinValue(GameSession& s);
  // A coin touched by the runner: n coins to the run, and the coin tasks.
  static void CreditTouchedCoins(GameSession& s, int n);
  // A coin a magnet brought in: the same credit, with the magnet's own task list.
  static void CreditMagnetCoins(GameSession& s, int n);
  // The coin tasks a magnet's coin and a barrel's loss report (n may be negative).
  static void ReportCoinTasks(GameSession& s, float n);
  // A barrel that got past the runner.
  static void AvoidedBarrel(GameSession& s);

  static void PlayEffectCoin(GameSession& s, GameObject& group);
  // The coin sound on its pitch ladder, and the coin-taken effect at point.
  static void PlayEffectEatCoins(GameSession& s, Vec3 point);
  static void PlayEffectEatItems(GameSession& s, Vec3 point, bool playAudio);
  static void PlayEffectBoom(GameSession& s, Vec3 point);
};

}  // namespace vt
