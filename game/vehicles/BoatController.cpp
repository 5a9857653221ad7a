/*
 * Registers the component, whose fields and reflection sit wholly in its header.
 */
#include "game/vehicles/BoatController.h"

namespace vt {
VT_REGISTER_COMPONENT(BoatController)
}  // namespace vt
