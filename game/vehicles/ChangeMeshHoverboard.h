// Gives its parent board mesh the look of the board in use (or on trial), each time it becomes
// active. On a child of a board model; owned by its object.
#pragma once

#include "game/vehicles/ChangeMeshByCode.h"

namespace vt {

class ChangeMeshHoverboard : public Behaviour<ChangeMeshHoverboard, ChangeMeshByCode> {
  VT_COMPONENT(ChangeMeshHoverboard)
 protected:
  const std::string& Code(const Modules& m) const override {
    return m.codeSkisTrying.empty() ? m.codeSkisUse : m.codeSkisTrying;
  }
};

}  // namespace vt
