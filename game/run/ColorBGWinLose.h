// The result box's colours: its backdrop and glow turn to the win or the lose pair. On the result
// box's model holder (parentResultOnline); owned by its GameObject.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/UiImage.h"

namespace vt {

class ColorBGWinLose : public Behaviour<ColorBGWinLose> {
  VT_COMPONENT(ColorBGWinLose)
 public:
  UiImage* matBackground = nullptr;
  UiImage* matGlow = nullptr;
  Color winBackground{0.10f, 0.55f, 0.25f, 0.95f}, loseBackground{0.55f, 0.12f, 0.12f, 0.95f};
  Color winGlow{1.0f, 0.9f, 0.3f, 0.8f}, loseGlow{0.6f, 0.6f, 0.7f, 0.6f};

  static void Reflect(TypeBuilder<ColorBGWinLose>& t) {
    t.field("matBackground", &ColorBGWinLose::matBackground)
        .field("matGlow", &ColorBGWinLose::matGlow)
        .field("winBackground", &ColorBGWinLose::winBackground)
        .field("loseBackground", &ColorBGWinLose::loseBackground)
        .field("winGlow", &ColorBGWinLose::winGlow)
        .field("loseGlow", &ColorBGWinLose::loseGlow);
  }

  void SetColor(bool winStatus);
};

}  // namespace vt
