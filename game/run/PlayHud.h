// The in-run display of the main page: the score, multiplier and coin read-outs, the timer panels of
// power-ups, the item buttons and booster meter, the hoverboard hint, the rival board, the player's
// info and the score post when a run ends. On containMainGame beside the page; owned by it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"

namespace vt {

class UiImage;
class UiText;

class PlayHud : public Behaviour<PlayHud>, public TimerPanels, public ScoreKeeper {
  VT_COMPONENT(PlayHud)
 public:
  static constexpr float kButtonHide = 10;  // seconds an item button waits before it may close
  static constexpr float kMeterShow = 5;

  // Set by the scene.
  UiText* textScorePlay = nullptr;
  GameObject* panelShowBuyItems = nullptr;  // the item button's template
  GameObject* backgroundMeter = nullptr;    // children: 7 segments, 7 glows, the needle
  GameObject* frameScorebooster = nullptr;
  float angleArrowMeter = 0;
  float timeShowWarning = 25, oldTime = 0;  // the hoverboard hint's pace
  UiText* textTotalKeySave = nullptr;       // the continue dialog's key counters
  UiText* textNeedKeys = nullptr;
  GameObject* panelIconMe = nullptr;
  UiImage* myAvatar = nullptr;
  UiImage* myFlag = nullptr;
  UiImage* myBadge = nullptr;
  bool firstChangeBadge = true;
  GameObject* mesBuyScoreMore = nullptr;  // the shop's dialogs, when the scene has them
  GameObject* mesBuyHoverMore = nullptr;
  int32_t timeWaitTop = 5, runTimeWait = 0;
  int32_t maxTime = 5, Runtime = 0;

  static void Reflect(TypeBuilder<PlayHud>& t) {
    t.field("timeShowWarning", &PlayHud::timeShowWarning)
        .method("HideBackgroundMeter", &PlayHud::HideBackgroundMeter)
        .method("CheckAvatarEnemy", &PlayHud::CheckAvatarEnemy)
        .method("UpdateAvatarTop", &PlayHud::UpdateAvatarTop)
        .method("RemoveGuide", &PlayHud::RemoveGuide)
        .method("ShowTextBegin", &PlayHud::ShowTextBegin);
  }

  PlayHud() = default;
  PlayHud(const PlayHud&) = default;

  // The run reset: no buttons, panels or meter, the multiplier read-out and the player's info anew.
  void OnRunReset();
  // Play begins: the item buttons, the leader's picture and, a second later, the rival board.
  void OnPlay();

  // The item buttons (head start when owned, always the score booster), made anew.
  void CreateButtonItemBuys();
  void ReCreateButtonItemBuys();
  GameObject* CallButtonItemBuy(float pointX, float pointY, const AssetRef& iconButton, int32_t totalTime,
                                std::string_view codeItem);
  void RunEffectScoreBooster();
  void HideBackgroundMeter();
  void BuyScoreBooster();
  // The hoverboard button, a double tap or Space.
  void UseHoverboard();
  // The tutorial's end after its head start, and its opening banner.
  void RemoveGuide();
  void ShowTextBegin();

  // TimerPanels.
  void SetPanelShowItem(TypeItems codeItem) override;
  void RemoveProgress(TypeItems codeItem, bool handleContent) override;
  bool LastTime(TypeItems codeItem) const override;
  bool PanelOpen(TypeItems codeItem) const override;
  // ScoreKeeper: a run that beats the best posted since start posts its score.
  void UpdateScoreNow() override;

  void UpdateKeys();
  void UpdateNeedKeys(int32_t total);
  void UpdateMyInfo();
  void UpdateAvatarTop();
  void CheckAvatarEnemy();
  void UpdateAvatarEnemy();

  // The slot a new panel takes: the first free one (odd ones only while item buttons show), never
  // past the highest in use + 2. Pure, for the HUD and its tests.
  static int32_t ChooseSlot(std::vector<int32_t> used, bool buttonsShown);
  // The picture of an item kind, drawn by our icon tool.
  static AssetRef IconOf(TypeItems kind);
  // The read-outs as shown, for the dump.
  std::string ShownScore() const;
  std::string ShownMultiplier() const;
  std::vector<std::string> ShownTimers() const;
  bool meterShown() const;

  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  class PanelShowUseItem* PanelOf(TypeItems codeItem) const;
  void UpdateMeter(float dt);
  void UpdateHint();
  void ShowPicture(UiImage* image, const AssetRef& picture);

  int shownScore_ = -1;
  float meterPop_[7] = {};
  SessionRef session_;
  Modules& modules() const { return session_(*this).modules; }
};

}  // namespace vt
