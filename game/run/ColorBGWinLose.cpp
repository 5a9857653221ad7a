/*
 * Picks the win or lose colours for backdrop and glow; either image may be unset and is then
 * skipped.
 */
#include "game/run/ColorBGWinLose.h"

#include "engine/ui/UiImage.h"

namespace vt {

void ColorBGWinLose::SetColor(bool winStatus) {
  if (matBackground) matBackground->color = winStatus ? winBackground : loseBackground;
  if (matGlow) matGlow->color = winStatus ? winGlow : loseGlow;
}

VT_REGISTER_COMPONENT(ColorBGWinLose)

}  // namespace vt
