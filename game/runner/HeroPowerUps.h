// The runner's pickups and power-ups: what a touched pickup gives, the item-effect routine for every
// item kind (also behind the HUD's item buttons), the timed power-ups and their ends, and the
// multiplier they add up to. On the runner's object beside HeroController; owned by that object.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"
#include "game/core/PlayHooks.h"

namespace vt {

class Collider;
class HeroController;
class ItemInformation;

class HeroPowerUps : public Behaviour<HeroPowerUps>, public PowerUpLink {
  VT_COMPONENT(HeroPowerUps)
 public:
  // The challenge letter last touched and its place in the word.
  std::string valueChallenge;
  int indexChallenge = -1;

  static void Reflect(TypeBuilder<HeroPowerUps>& t);

  HeroPowerUps() = default;
  HeroPowerUps(const HeroPowerUps& o) : Behaviour(o) {}

  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter(Collider& other) override;

  // PowerUpLink.
  void RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy) override;
  void PanelTimeUp(TypeItems codeItem) override;
  void RemoveBlueArrow() override;
  void RemoveBoatSpeedUp() override;
  void ResetItemUse() override;

  // The ends of the timed power-ups.
  void RemovePowerItem();
  void RemoveMagnetItem(bool setAni);
  void RemoveXPointItem();
  void UseDoubleCoin();
  void RemoveDoubleCoinItem(bool setAudio);
  void RemoveXPointSecretBox();
  // Run-clip switches when the magnet comes and goes; the bonus road's start ends every power-up.
  void SetAniAddMagnet();
  void SetAniRemoveMagnet();
  void SetAniAddBonus();
  // The multiplier from what is active: the boosters used and the secret box, doubled while 2X runs.
  void UpdateXPoint();
  // The HUD's multiplier number, at once or a moment later.
  void UpdateXPointText();
  void UpdateXPointLater();
  // The camera back from a gate's swoop.
  void SetBackObjectFollow();

 private:
  void TakeItem(GameObject& other, ItemInformation& item);
  void ApplyTimed(TypeItems codeItem);
  void StartSecretBox();
  void StartBlueArrow();
  void SetStopEffectQuick();
  void BonusBox();
  void AddStock(int32_t& total, int32_t cap, int32_t add);
  void OpenPanel(TypeItems codeItem);
  void ClosePanel(TypeItems codeItem);
  void PlayRunClip(bool magnet);
  void AllowHoverbike(bool allow);
  GameObject* MainCamera() const;
  // A copy of a message template under the display's parent, at the parent's middle; null without one.
  GameObject* ShowMessage(const GameObject* message, GameObject* parent);

  HeroController* hero_ = nullptr;
  GameSession& session() const { return session_(*this); }
  Modules& modules() const { return session_(*this).modules; }
  SessionRef session_;
};

}  // namespace vt
