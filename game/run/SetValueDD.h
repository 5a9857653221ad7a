// The number on a coin-loss or gain message: "-" or "+" and the amount. On the message's template;
// owned by the message object.
#pragma once

#include "engine/scene/Component.h"

namespace vt {

class UiText;

class SetValueDD : public Behaviour<SetValueDD> {
  VT_COMPONENT(SetValueDD)
 public:
  UiText* textValue = nullptr;

  static void Reflect(TypeBuilder<SetValueDD>& t) { t.field("textValue", &SetValueDD::textValue); }

  void SetValue(int valueSet, bool negative);
};

}  // namespace vt
