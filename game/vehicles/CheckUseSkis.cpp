/*
 * Tests stock and riding state at each fixed step and sets one object's visibility from them.
 */
#include "game/vehicles/CheckUseSkis.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace vt {

bool CheckUseSkis::ShowSpare(const Modules& m, bool boardRidden) {
  if (boardRidden || m.totalSkis <= 0 || m.useRocket) return false;
  const std::string& code = m.codeSkisTrying.empty() ? m.codeSkisUse : m.codeSkisTrying;
  // A code absent from the hover list is an ordinary board, so the spare may show.
  return std::find(m.listIDSkisHover.begin(), m.listIDSkisHover.end(), code) == m.listIDSkisHover.end();
}

void CheckUseSkis::FixedUpdate() {
  if (!meshShowSkis) return;
  bool ridden = boneControllSkis && boneControllSkis->childCount() > 0;
  bool show = ShowSpare(session_(*this).modules, ridden);
  // Acts only on a change, so a steady state makes no SetActive calls.
  if (meshShowSkis->activeSelf() != show) meshShowSkis->SetActive(show);
}

VT_REGISTER_COMPONENT(CheckUseSkis)

}  // namespace vt
