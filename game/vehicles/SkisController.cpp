/*
 * Registers the component, which is plain data declared in its header.
 */
#include "game/vehicles/SkisController.h"

namespace vt {
VT_REGISTER_COMPONENT(SkisController)
}  // namespace vt
