/*
 * Tests the flag only on enabling, so changing it later leaves active objects alone.
 */
#include "game/core/TurnOffHoverbike.h"

#include "engine/scene/GameObject.h"
#include "game/core/Modules.h"

namespace vt {

void TurnOffHoverbike::OnEnable() {
  if (!modules().allowHoverbike) gameObject().SetActive(false);
}

VT_REGISTER_COMPONENT(TurnOffHoverbike)

}  // namespace vt
