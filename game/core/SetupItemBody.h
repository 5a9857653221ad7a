// Where an item model sits on one character: the bone to attach to and the local pose there.
// Plain data, held by the ItemAddHero component of the item's template.
#pragma once

#include <string>

#include "engine/scene/Math.h"

namespace vt {

struct SetupItemBody {
  std::string codeBody;     // character code, "001"
  std::string nameBoneAdd;  // bone to attach to
  Vec3 localPoint{};
  Vec3 localAngle{};  // Euler degrees
  Vec3 localScale{1, 1, 1};
};

}  // namespace vt
