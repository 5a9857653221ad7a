// A pickup on the track (a coin, a coin group, a key, a power-up, a token or a marker): whether it
// shows when its segment is laid, its spin and drift, its range sound, its retirement behind the
// runner and, for coin groups, the pop-in of its coins. Owned by the pickup's object.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"
#include "game/core/PlayHooks.h"

namespace vt {

class ItemInformation : public Behaviour<ItemInformation>, public ReviveClearing {
  VT_COMPONENT(ItemInformation)
 public:
  TypeItems typeItem = TypeItems::coin;
  int percentShow = 100;
  float speedMove = 0;
  std::vector<GameObject*> objectOther;
  std::vector<GameObject*> objectMore;
  GameObject* pointFllow = nullptr;
  GameObject* meshShow = nullptr;
  float speedRotate = 50;
  bool heightItem = false;
  AssetRef audioPlay;
  std::string valueText;
  int indexText = -1;

  // Live this pass; children still waiting to pop in; the range sound played.
  bool startNow = false;
  bool checkShowItems = false;
  bool playedAudio = false;

  static void Reflect(TypeBuilder<ItemInformation>& t);

  // Prepares the pickup for a pass of its segment (or a flight line): shown, replaced or hidden.
  void CallStart();
  // Shows each entry and starts the obstacle or pickup it carries, or the pickups of its children.
  static void CallStartObject(const std::vector<GameObject*>& list);
  // After it was taken or caught: no longer live, unspun.
  void ResetItem();
  // A revive resets and hides the pickup; the gate, tunnel and bridge markers stay, so what they
  // switch still switches when the runner passes them.
  bool ClearOnRevive() override;
  bool IsHazard() const override { return typeItem == TypeItems::boomTNT || typeItem == TypeItems::trap; }
  void Update() override;

  // A coin group or a flight-line pickup: its children wait for the pop-in.
  bool PopsIn() const { return typeItem == TypeItems::coin || heightItem; }
  // A coin whose visible model is shown and that no magnet is pulling yet: it can still be taken.
  bool CoinTakeable() const;

 private:
  bool Hidden(const Modules& m, float z) const;
  // A mission or letter token takes its model; false when the day's lists have none for it.
  bool ShowTokenModel();
  void PopIn(const Modules& m, Vec3 pos);

  Modules& modules() const { return session_(*this).modules; }
  SessionRef session_;
};

}  // namespace vt
