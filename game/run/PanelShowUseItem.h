// A timer panel of a timed power-up in the HUD's left or right column: counts the power-up's time in
// physics steps, shows what is left on its bar and ends the power-up when it runs out. Made by the
// in-run HUD under containMesItems; owned by its GameObject.
#pragma once

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"
#include "game/core/TypeItems.h"

namespace vt {

class UiImage;
class UiRect;

class PanelShowUseItem : public Behaviour<PanelShowUseItem> {
  VT_COMPONENT(PanelShowUseItem)
 public:
  static constexpr float kRowHeight = 60;    // canvas units between two rows of a column
  static constexpr float kCloseTime = 0.3f;  // the closing look, then the panel goes

  int32_t numberSlot = 0;  // even: left column, odd: right; row = slot / 2
  TypeItems codeItemNow = TypeItems::coin;
  Vec2 timeUseItem{};  // duration range in seconds
  int32_t totalTime = 0, runTimeCool = 0;
  UiImage* imgProgressBar = nullptr;  // the "RunTime" child
  bool handleContent = true, finishNormal = true, removingPanel = false;

  static void Reflect(TypeBuilder<PanelShowUseItem>& t) {
    t.field("numberSlot", &PanelShowUseItem::numberSlot)
        .field("timeUseItem", &PanelShowUseItem::timeUseItem)
        .method("DestroyPanel", &PanelShowUseItem::DestroyPanel);
  }

  void Start() override;
  void FixedUpdate() override;
  void Update() override;

  // A new time drawn from the range; the panel counts from the start and is open again.
  void ResetTime(Vec2 newTime);
  // The power-up ended early: the panel expires at the next step, ending it only if asked.
  void RemovePanel(bool handleContentInput);
  bool LastTime() const { return runTimeCool >= totalTime && !removingPanel; }
  void SetClosePanel();
  // The panels above it in its column move down a row; then it goes.
  void DestroyPanel();
  // The panel's place in its column, in canvas units below the column's top.
  float RowY() const { return -float(numberSlot / 2) * kRowHeight; }

 private:
  void ShowBar();
  UiRect* rect_ = nullptr;
  SessionRef session_;
};

}  // namespace vt
