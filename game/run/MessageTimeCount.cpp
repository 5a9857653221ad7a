#include "game/run/MessageTimeCount.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/run/PageMainGame.h"
#include "game/run/UpdateCountTime.h"
#include "game/text/TextTable.h"

namespace vt {

bool MessageTimeCount::Counting() const {
  return digit_ && digit_->instanceId() == digitId_ && !digit_->destroyed();
}

void MessageTimeCount::StartCount() {
  if (Counting() || !effectTimeShow) return;
  gameObject().SetActive(true);
  if (textStartIn) textStartIn->text = std::string(TextTable::English("playStartIn"));
  GameObject* digit = world().Instantiate(*effectTimeShow, &gameObject());
  // A digit on the canvas is placed by its rectangle, anything else by its transform.
  if (auto* rect = digit->GetComponent<UiRect>())
    rect->anchoredPosition = {pointShow.x, pointShow.y};
  else
    digit->transform().setLocalPosition(pointShow);
  digit->transform().setLocalRotation(Quat{});
  digit->SetActive(true);
  digit_ = digit;
  digitId_ = digit->instanceId();
  if (auto* count = digit->GetComponent<UpdateCountTime>()) {
    count->parentMe = &gameObject();
    count->timeBegin = numberBegin;
  }
}

void MessageTimeCount::CountEnded(UpdateCountTime& digit) {
  GameSession& session = session_(*this);
  Modules& m = session.modules;
  world().clock().timeScale = 1;
  gameObject().SetActive(false);
  if (m.useBoat)
    session.audio.PlayAudioClipLoop(session.audio.clips.audioBoatRun, m.containMainGame, false, false);
  if (m.useSkisAfterBuy) {
    if (session.boards) session.boards->UseSkis();
    m.useSkisAfterBuy = false;
  }
  // The item buttons are rebuilt by the HUD when it is there; without one there is nothing to rebuild.
  m.reloadItemBuy = false;
  // The tap that resumed starts no double tap with the next one.
  if (m.pageMainGame) m.pageMainGame->pressDown = 0;
  world().Destroy(&digit.gameObject());
  digit_ = nullptr;
}

void MessageTimeCount::CallOff() {
  if (Counting()) world().Destroy(digit_);
  digit_ = nullptr;
  gameObject().SetActive(false);
}

VT_REGISTER_COMPONENT(MessageTimeCount)

}  // namespace vt
