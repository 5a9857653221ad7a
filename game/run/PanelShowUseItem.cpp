#include "game/run/PanelShowUseItem.h"

#include <algorithm>

#include "engine/platform/Numbers.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "game/runner/HeroController.h"

namespace vt {

namespace {
// The flights count their own time; every other power-up waits while one flies.
bool CountsDuringFlights(TypeItems kind) {
  return kind == TypeItems::jetpack || kind == TypeItems::hoverbike || kind == TypeItems::jetball;
}
}  // namespace

void PanelShowUseItem::Start() {
  rect_ = GetComponent<UiRect>();
  // The panel drops into its row from one row above.
  if (rect_) rect_->anchoredPosition.y = RowY() + kRowHeight;
  ResetTime(timeUseItem);
}

void PanelShowUseItem::ResetTime(Vec2 newTime) {
  timeUseItem = newTime;
  Random* random = world().Find<Random>();
  float seconds = random ? random->Range(newTime.x, newTime.y) : newTime.x;
  totalTime = Modules::SecondsToTimePerFrame(RoundToInt(seconds), world().clock().fixedDeltaTime);
  runTimeCool = 0;
  removingPanel = false;
  handleContent = finishNormal = true;
  CancelInvoke("DestroyPanel");
  gameObject().SetActive(true);
  if (rect_) rect_->alpha = 1;
  ShowBar();
}

void PanelShowUseItem::RemovePanel(bool handleContentInput) {
  handleContent = handleContentInput;
  finishNormal = false;
  runTimeCool = totalTime;
}

void PanelShowUseItem::ShowBar() {
  if (!imgProgressBar) return;
  // A panel of no time has nothing left: its bar is empty rather than a division by zero.
  imgProgressBar->fillAmount = totalTime > 0 ? float(totalTime - runTimeCool) / float(totalTime) : 0.0f;
}

void PanelShowUseItem::FixedUpdate() {
  GameSession& session = session_(*this);
  const Modules& m = session.modules;
  if (m.statusGame == StatusGame::over) {
    world().Destroy(&gameObject());
    return;
  }
  if (removingPanel) return;
  if (runTimeCool < totalTime) {
    const bool frozen =
        m.useRocket || m.useJumper || m.useCable || m.useJetBall || m.statusGame != StatusGame::play;
    if (CountsDuringFlights(codeItemNow) || !frozen) runTimeCool += 1;
    ShowBar();
    return;
  }
  if (codeItemNow == TypeItems::hoverboard) {
    GameObject* runner = m.mainCharacter;
    auto* hero = runner ? runner->GetComponent<HeroController>() : nullptr;
    if (hero && !hero->IsFinishJump()) return;  // the board goes once the runner is down
  }
  // Without the power-ups' part nothing runs that an expiry could end: the panel just closes.
  if (handleContent)
    if (PowerUpLink* powerUps = session.powerUps.get()) powerUps->PanelTimeUp(codeItemNow);
  if (imgProgressBar) imgProgressBar->fillAmount = 0;
  SetClosePanel();
}

void PanelShowUseItem::SetClosePanel() {
  removingPanel = true;
  CancelInvoke("DestroyPanel");
  Invoke("DestroyPanel", kCloseTime);
}

void PanelShowUseItem::DestroyPanel() {
  if (GameObject* parent = gameObject().parent())
    for (GameObject* o : parent->children()) {
      auto* other = o->GetComponent<PanelShowUseItem>();
      if (!other || other == this || o->destroyed()) continue;
      if (other->numberSlot % 2 == numberSlot % 2 && other->numberSlot > numberSlot) other->numberSlot -= 2;
    }
  world().Destroy(&gameObject());
}

void PanelShowUseItem::Update() {
  if (!rect_) return;
  const float dt = world().clock().deltaTime;
  // Slides into its row (and into the gap a closing panel of its column leaves); fades as it closes.
  float& y = rect_->anchoredPosition.y;
  const float step = 600.0f * dt;
  y += std::clamp(RowY() - y, -step, step);
  if (removingPanel) rect_->alpha = std::max(0.0f, rect_->alpha - dt / kCloseTime);
}

VT_REGISTER_COMPONENT(PanelShowUseItem)

}  // namespace vt
