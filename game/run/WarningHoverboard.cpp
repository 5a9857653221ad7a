/*
 * Writes the current stock on the button, shows it and schedules the hiding; a repeated call
 * cancels the pending hide, so the time starts afresh.
 */
#include "game/run/WarningHoverboard.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/UiText.h"

namespace vt {

void WarningHoverboard::ShowWarning() {
  if (textNumber) textNumber->text = std::to_string(session_(*this).modules.totalSkis);
  gameObject().SetActive(true);
  CancelInvoke("DisableMe");
  Invoke("DisableMe", timeShow);
}

void WarningHoverboard::DisableMe() { gameObject().SetActive(false); }

VT_REGISTER_COMPONENT(WarningHoverboard)

}  // namespace vt
