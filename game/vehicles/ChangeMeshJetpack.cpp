/*
 * Registers the switcher; its header only picks the code.
 */
#include "game/vehicles/ChangeMeshJetpack.h"

namespace vt {
VT_REGISTER_COMPONENT(ChangeMeshJetpack)
}  // namespace vt
