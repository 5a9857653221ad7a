// Narrow faces between the parts of a run that land separately: the collisions, the pickups and
// power-ups, the boards and flights, the chaser, the HUD and the continue offer. Each is answered by
// the one part named above it and registered on the GameSession; a caller finds it empty until that
// part exists and then does what the run would do without it.
#pragma once

#include "engine/scene/Math.h"
#include "game/core/TypeItems.h"

namespace vt {

// The chaser behind the runner; EnemyController answers it.
class ChaserLink {
 public:
  // A run start or a revive: empty history, placed near or far by the chase distance.
  virtual void ReStart(bool firstStart) = 0;
  // Placed at once by the chase distance (the crash code's catch uses false: keep its x).
  virtual void SetNearFarPoint(bool newPointX) = 0;
  virtual void ShowMesh() = 0;
  virtual void HideMesh() = 0;

 protected:
  ~ChaserLink() = default;
};

// The runner's boards: the hoverboard and the boat; the runner's board routines answer it.
class BoardLink {
 public:
  // The board absorbed a hit and the hazards around are swept; resetLane puts the runner back.
  virtual void RebornSkis(bool resetLane) = 0;
  // The board or boat is lost (a crash, land under a boat, a flight starting).
  virtual void RemoveSkisItem(bool setAni, bool finish) = 0;
  // The runner reached water: the boat goes under it.
  virtual void CallBoats() = 0;
  // The hoverboard from the stock (double tap, Space, the gamepad's face button, the HUD button).
  virtual void UseSkis() = 0;

 protected:
  ~BoardLink() = default;
};

// The four flights (jetpack, hoverbike, jet ball, trampoline); the runner's flight routines answer it.
class FlightLink {
 public:
  // The item-effect routine hands over a flight kind; pointXItems is the pickup's x (its lane).
  virtual void StartFlight(TypeItems codeItem, float pointXItems, bool useBuy) = 0;
  // True while any flight runs.
  virtual bool Flying() const = 0;

 protected:
  ~FlightLink() = default;
};

// The item-effect routine and the ends of power-ups that other parts call; the runner's power-up
// routines answer it.
class PowerUpLink {
 public:
  // Applies an item: from a pickup contact, or from the HUD's item buttons with useBuy set.
  virtual void RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy) = 0;
  // A timer panel ran out: ends the power-up of that kind as its time-out does.
  virtual void PanelTimeUp(TypeItems codeItem) = 0;
  virtual void RemoveBlueArrow() = 0;
  virtual void RemoveBoatSpeedUp() = 0;
  // The continue after a crash: every power-up and flight of the run ends.
  virtual void ResetItemUse() = 0;

 protected:
  ~PowerUpLink() = default;
};

// The HUD's timer panels of timed power-ups; the in-run page answers it. A panel that runs out
// calls PowerUpLink::PanelTimeUp with its kind.
class TimerPanels {
 public:
  // Opens the panel of a kind for its item time, or renews the one that is open.
  virtual void SetPanelShowItem(TypeItems codeItem) = 0;
  // Ends a kind's panel early; handleContent says whether its expiry still ends the power-up.
  virtual void RemoveProgress(TypeItems codeItem, bool handleContent) = 0;
  // True when that kind's panel has used up its time and is not closing yet.
  virtual bool LastTime(TypeItems codeItem) const = 0;
  // True while a panel of that kind is open (a flight stays at the top while its panel is).
  virtual bool PanelOpen(TypeItems codeItem) const = 0;

 protected:
  ~TimerPanels() = default;
};

// The hazards of the track around a point; the obstacles and pickups answer it. The hoverboard's
// crash shield calls it when the board takes a deadly hit.
class HazardSweep {
 public:
  // Resets and hides every hazard (obstacles that can fell the runner, traps, TNT) whose collider
  // lies within range of center; ramps, trampolines, delivery targets, gate, tunnel and bridge
  // markers, coins and power-ups stay.
  virtual void SweepHazards(Vec3 center, float range) = 0;

 protected:
  ~HazardSweep() = default;
};

// The score read-out and the post decision when a run ends by a crash or through the pause's Home;
// the main page answers it.
class ScoreKeeper {
 public:
  virtual void UpdateScoreNow() = 0;

 protected:
  ~ScoreKeeper() = default;
};

// An obstacle or pickup on the track, as a revive sees it: the revive hands every one within its
// radius to its description, which resets and hides it, or keeps it (markers, obstacles marked
// neverDestroy). The obstacle and pickup descriptions answer it.
class ReviveClearing {
 public:
  // Resets and hides what this describes; false when it stays where it is.
  virtual bool ClearOnRevive() = 0;
  // True when it can fell the runner (obstacles, traps, barrels): a board's sweep clears only these.
  virtual bool IsHazard() const = 0;

 protected:
  ~ReviveClearing() = default;
};

// The score posts to the game server; the online client answers it. Without one nothing is posted.
class ScorePoster {
 public:
  // The all-time best and the week's best posted this process (totalScore, totalScoreWeek).
  virtual void PostScore() = 0;
  // The same with the Dogecoin best (totalScoreDoge).
  virtual void PostScoreDC() = 0;

 protected:
  ~ScorePoster() = default;
};

// The continue offer after a crash; its dialog answers it. Without one, a crash goes straight to
// the end-of-run decision.
class ContinueOffer {
 public:
  virtual void StartShowMessage() = 0;
  // True while the offer (or one of its dialogs) is open.
  virtual bool Showing() const = 0;

 protected:
  ~ContinueOffer() = default;
};

}  // namespace vt
