// What taking a pickup shares between the runner's contact, the magnet and the track: coin credit
// with its task reports, the barrel that was avoided, and the taken-effects with their sounds (through
// the flight-line generator's pools when there is one). Stateless.
#pragma once

#include "engine/scene/Math.h"
#include "game/core/TaskEvent.h"

namespace vt {

class GameObject;
class GameSession;

class PickupRewards {
 public:
  // An event for the task list, if one is registered.
  static void Report(GameSession& s, TaskEvent event, float amount);
  // A power-up or a stock item taken: the power-up event, and the no-power-up streak starts again.
  static void PowerUpTaken(GameSession& s);

  // A coin's worth now: 2 while double coins run.
  static int CoinValue(GameSession& s);
  // A coin touched by the runner: n coins to the run, and the coin tasks.
  static void CreditTouchedCoins(GameSession& s, int n);
  // A coin a magnet brought in: the same credit, with the magnet's own task list.
  static void CreditMagnetCoins(GameSession& s, int n);
  // Coins lost to a barrel: the tasks that count coins give them back.
  static void CoinLoss(GameSession& s, int n);
  // A barrel that got past the runner.
  static void AvoidedBarrel(GameSession& s);

  static void PlayEffectCoin(GameSession& s, GameObject& group);
  // The coin sound on its pitch ladder, and the coin-taken effect at point.
  static void PlayEffectEatCoins(GameSession& s, Vec3 point);
  static void PlayEffectEatItems(GameSession& s, Vec3 point, bool playAudio);
  static void PlayEffectBoom(GameSession& s, Vec3 point);
};

}  // namespace vt
