#include "engine/ui/UiRawImage.h"

#include "engine/render/Renderer.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSprites.h"
#include "engine/ui/UiSystem.h"

namespace vt {

void UiRawImage::Draw(UiDrawList& list, UiSystem& ui) {
  TextureId t = texture_;
  // A texture destroyed since it was handed over shows nothing rather than a freed id.
  if (t && ui.sprites().renderer() && !ui.sprites().renderer()->texture(t)) t = 0;
  if (!t && hideWithoutTexture) return;
  list.Add(list.rect(), color, t, {uvMin.x, uvMin.y, uvMax.x - uvMin.x, uvMax.y - uvMin.y});
}

VT_REGISTER_COMPONENT(UiRawImage)

}  // namespace vt
