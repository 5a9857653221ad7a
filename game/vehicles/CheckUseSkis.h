// Shows the spare board on the character's back while boards are in stock and none is ridden,
// no jetpack flies and the chosen board is not a hoverbike. On the character; owned by its object.
#pragma once

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"

namespace vt {

class CheckUseSkis : public Behaviour<CheckUseSkis> {
  VT_COMPONENT(CheckUseSkis)
 public:
  GameObject* boneControllSkis = nullptr;  // carries the ridden board
  GameObject* meshShowSkis = nullptr;      // the spare board

  static void Reflect(TypeBuilder<CheckUseSkis>& t) {
    t.field("boneControllSkis", &CheckUseSkis::boneControllSkis)
        .field("meshShowSkis", &CheckUseSkis::meshShowSkis);
  }

  void FixedUpdate() override;
  // Whether the spare board shows for this state of the record and the bone.
  static bool ShowSpare(const Modules& m, bool boardRidden);

 private:
  SessionRef session_;
};

}  // namespace vt
