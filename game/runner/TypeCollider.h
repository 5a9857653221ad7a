// What a contact was to the runner: a landing (bottom), a touch at its side, a frontal hit or a
// slowing obstacle. A plain enumeration held by HeroController::typeCollider; top is never produced.
#pragma once

#include <cstdint>

namespace vt {

enum class TypeCollider : int32_t { top = 0, bottom = 1, right = 2, left = 3, front = 4, slower = 5 };

}  // namespace vt
