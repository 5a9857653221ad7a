// Gives its parent jetpack mesh the look of the jetpack in use (or on trial), each time it becomes
// active. On a child of a jetpack model; owned by its object.
#pragma once

#include "game/vehicles/ChangeMeshByCode.h"

namespace vt {

class ChangeMeshJetpack : public Behaviour<ChangeMeshJetpack, ChangeMeshByCode> {
  VT_COMPONENT(ChangeMeshJetpack)
 protected:
  const std::string& Code(const Modules& m) const override {
    return m.codeJetpackTrying.empty() ? m.codeJetpackUse : m.codeJetpackTrying;
  }
};

}  // namespace vt
