/*
 * Registers the switcher; the base class does the actual dressing.
 */
#include "game/vehicles/ChangeMeshHoverboard.h"

namespace vt {
VT_REGISTER_COMPONENT(ChangeMeshHoverboard)
}  // namespace vt
