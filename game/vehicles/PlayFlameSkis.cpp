#include "game/vehicles/PlayFlameSkis.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace vt {

void PlayFlameSkis::SetLengths(const std::vector<float>& values) {
  // A flame's start speed is how far it reaches behind the board: its length along z.
  for (size_t i = 0; i < listEffect.size() && i < values.size(); ++i) {
    if (!listEffect[i]) continue;
    Transform& t = listEffect[i]->transform();
    Vec3 s = t.localScale();
    t.setLocalScale({s.x, s.y, values[i]});
  }
}

void PlayFlameSkis::PlaySpeedFlame() {
  SetLengths(listSpeedValue);
  CancelInvoke("ResetStatus");
  Invoke("ResetStatus", timeReset);
}

void PlayFlameSkis::ResetStatus() { SetLengths(listNormalValue); }

VT_REGISTER_COMPONENT(PlayFlameSkis)

}  // namespace vt
