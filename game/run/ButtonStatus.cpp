/*
 * Switches a button's interactivity and colours together, so its look cannot disagree with whether
 * it takes clicks; absent parts are skipped.
 */
#include "game/run/ButtonStatus.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace vt {

void ButtonStatus::Apply(bool on) {
  if (auto* button = GetComponent<UiButton>()) button->interactable = on;
  if (myBackground) myBackground->color = on ? enableColorBackground : disableColorBackground;
  // The icon shares the text's colour.
  Color text = on ? enableColorText : disableColorText;
  if (myText) myText->color = text;
  if (myIcon) myIcon->color = text;
}

VT_REGISTER_COMPONENT(ButtonStatus)

}  // namespace vt
