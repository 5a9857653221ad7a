/*
 * Writes an amount with its sign taken from a flag: 23 and true give "-23".
 */
#include "game/run/SetValueDD.h"

#include <string>

#include "engine/ui/UiText.h"

namespace vt {

void SetValueDD::SetValue(int valueSet, bool negative) {
  if (textValue) textValue->text = (negative ? "-" : "+") + std::to_string(valueSet);
}

VT_REGISTER_COMPONENT(SetValueDD)

}  // namespace vt
