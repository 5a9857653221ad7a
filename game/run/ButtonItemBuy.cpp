#include "game/run/ButtonItemBuy.h"

namespace vt {

VT_REGISTER_COMPONENT(ButtonItemBuy)

}  // namespace vt
