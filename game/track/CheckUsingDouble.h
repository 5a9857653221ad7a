// The double-coin look of a coin group: while double coins run, every coin model of the group wears
// the double colours, and the plain ones again after. Owned by the coin group's object.
#pragma once

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"

namespace vt {

class CheckUsingDouble : public Behaviour<CheckUsingDouble> {
  VT_COMPONENT(CheckUsingDouble)
 public:
  Color colorNormal{0.96f, 0.75f, 0.16f, 1};
  Color emissiveNormal{0.23f, 0.15f, 0, 1};
  Color colorDouble{0.95f, 0.25f, 0.85f, 1};
  Color emissiveDouble{0.45f, 0.05f, 0.4f, 1};
  bool oldStatus = false;

  static void Reflect(TypeBuilder<CheckUsingDouble>& t) {
    t.field("colorNormal", &CheckUsingDouble::colorNormal)
        .field("emissiveNormal", &CheckUsingDouble::emissiveNormal)
        .field("colorDouble", &CheckUsingDouble::colorDouble)
        .field("emissiveDouble", &CheckUsingDouble::emissiveDouble);
  }

  void FixedUpdate() override;
  // Paints every coin model of the group in the look for that state.
  void ApplyLook(bool useDouble);

 private:
  Modules& modules() const { return session_(*this).modules; }
  SessionRef session_;
};

}  // namespace vt
