// A side of a crossroads segment the runner can turn into: the runner's sideways probe finds this on
// the collider at the end of a side road. On that collider object; owned by it, pooled with its segment.
#pragma once

#include "engine/scene/Component.h"

namespace vt {

class GameObject;

class Crossroads : public Behaviour<Crossroads> {
  VT_COMPONENT(Crossroads)
 public:
  // The crossroads segment; its nearest ancestor with a segment description when left empty.
  GameObject* terrainCrossroads = nullptr;

  static void Reflect(TypeBuilder<Crossroads>& t) {
    t.field("terrainCrossroads", &Crossroads::terrainCrossroads);
  }

  void Awake() override;
  // The segment still lies straight: a turn taken once is not taken again until the segment is
  // laid anew (its restart clears the turning part's rotation).
  bool Open() const;
  // The segment's turning part, or null.
  GameObject* TurningPart() const;
};

}  // namespace vt
