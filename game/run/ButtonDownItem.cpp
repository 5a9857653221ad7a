#include "game/run/ButtonDownItem.h"

#include "engine/input/InputQueue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasFit.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScrollView.h"
#include "game/core/Modules.h"

namespace vt {

void ButtonDownItem::Start() {
  if (myScrollrect) {
    originElas = myScrollrect->elasticity;
    originDeceler = myScrollrect->decelerationRate;
  }
  GameObject* parent = gameObject().parent();
  GameObject* grand = parent ? parent->parent() : nullptr;
  if (grand) layoutEdit = grand->GetComponent<UiRect>();
}

void ButtonDownItem::ButtonClick() {
  if (!statusOpen) {
    ButtonDown();
  } else if (!mesRun) {
    typeRun = -1;
    mesRun = true;
  }
}

void ButtonDownItem::ButtonDown() {
  if (mesRun) return;
  typeRun = 1;
  mesRun = true;
  // The list holds still while the entry grows.
  if (myScrollrect) {
    myScrollrect->elasticity = 0;
    myScrollrect->decelerationRate = 0;
  }
  // The pointer's height in the 800-high reference frame, y up.
  pullUp = false;
  if (const InputQueue* in = world().Find<InputQueue>(); in && in->screenHeight() > 0) {
    const float h = float(in->screenHeight());
    pullUp = (h - in->pointerY()) * CanvasFit::kReferenceHeight / h < pointWorld;
  }
  if (!listItems) return;
  for (GameObject* entry : listItems->children()) {
    GameObject* all = Modules::SearchByName(entry, "AllElements");
    GameObject* but = all ? Modules::SearchByName(all, "ButDown") : nullptr;
    auto* other = but ? but->GetComponent<ButtonDownItem>() : nullptr;
    if (!other || other == this || !other->statusOpen || other->mesRun) continue;
    other->typeRun = -1;
    other->mesRun = true;
  }
}

void ButtonDownItem::ButtonUp() {
  typeRun = -1;
  mesRun = true;
}

void ButtonDownItem::Finish(float height, bool open) {
  layoutEdit->sizeDelta.y = height;
  statusOpen = open;
  mesRun = false;
  // Back to the list's own feel at either end: an entry let go half open must not leave the list
  // without its spring for good.
  if (myScrollrect) {
    myScrollrect->elasticity = originElas;
    myScrollrect->decelerationRate = originDeceler;
  }
}

void ButtonDownItem::Update() {
  if (!mesRun || !layoutEdit) return;
  const float was = layoutEdit->sizeDelta.y;
  const float h = was + speedRun * float(typeRun) * world().clock().deltaTime;
  if (h > maxHeightItem)
    Finish(maxHeightItem, true);
  else if (h < minHeightItem)
    Finish(minHeightItem, false);
  else
    layoutEdit->sizeDelta.y = h;
  // Opening upwards, the entry's parent moves by what the height really changed, so open and close
  // bring it back to the same place.
  if (pullUp && objParent) {
    Vec3 p = objParent->transform().localPosition();
    objParent->transform().setLocalPosition({p.x, p.y + layoutEdit->sizeDelta.y - was, p.z});
  }
}

VT_REGISTER_COMPONENT(ButtonDownItem)

}  // namespace vt
