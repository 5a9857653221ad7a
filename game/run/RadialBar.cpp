/*
 * Turns a fill fraction into a number of lit marks and switches the mark objects when that number
 * changes.
 */
#include "game/run/RadialBar.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"

namespace vt {

int RadialBar::LitMarks(float fill, int count) {
  if (!(fill > 0) || count <= 0) return 0;
  // The 1e-4 absorbs float error; with 30 marks, 0.51 lights 16.
  return std::clamp(int(std::ceil(std::min(fill, 1.0f) * float(count) - 1e-4f)), 0, count);
}

void RadialBar::LateUpdate() {
  int lit = LitMarks(fillAmount, int(marks.size()));
  if (lit == shown_) return;
  shown_ = lit;
  for (size_t i = 0; i < marks.size(); ++i)
    if (marks[i]) marks[i]->SetActive(int(i) < lit);
}

VT_REGISTER_COMPONENT(RadialBar)

}  // namespace vt
