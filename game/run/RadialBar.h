// A ring of marks that shows how much of a time is left, emptying clockwise from the top: the
// continue offer's bar. Its marks are its children, set by whoever builds it. Owned by its GameObject.
#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace vt {

class RadialBar : public Behaviour<RadialBar> {
  VT_COMPONENT(RadialBar)
 public:
  // 1 full .. 0 empty.
  float fillAmount = 1;
  // The marks, clockwise from the top; the first ones stay lit as the bar empties.
  std::vector<GameObject*> marks;

  static void Reflect(TypeBuilder<RadialBar>& t) {
    t.field("fillAmount", &RadialBar::fillAmount).field("marks", &RadialBar::marks);
  }

  // Marks lit for a fill: every part-filled mark counts as lit, an empty bar lights none.
  static int LitMarks(float fill, int count);

  void LateUpdate() override;

 private:
  int shown_ = -1;
};

}  // namespace vt
