/*
 * Shows a panel and hides it by a delayed call; each new showing cancels the hide still pending.
 */
#include "game/tasks/PanelAutoHide.h"

#include "engine/scene/GameObject.h"

namespace vt {

void PanelAutoHide::ShowFor(float seconds) {
  gameObject().SetActive(true);
  CancelInvoke("Hide");
  Invoke("Hide", seconds);
}

void PanelAutoHide::Hide() { gameObject().SetActive(false); }

VT_REGISTER_COMPONENT(PanelAutoHide)

}  // namespace vt
