/*
 * Registers the component; it holds data only, declared in its header.
 */
#include "game/vehicles/JetpackController.h"

namespace vt {
VT_REGISTER_COMPONENT(JetpackController)
}  // namespace vt
