// An entry of a scrolling list that opens taller on a tap (upwards when it sits low on the screen)
// and closes the other open entries of its list. On the entry's button; owned by its GameObject.
#pragma once

#include "engine/scene/Component.h"

namespace vt {

class UiRect;
class UiScrollView;

class ButtonDownItem : public Behaviour<ButtonDownItem> {
  VT_COMPONENT(ButtonDownItem)
 public:
  GameObject* listItems = nullptr;  // the list whose other entries close
  float minHeightItem = 80, maxHeightItem = 160;
  bool statusOpen = false;
  GameObject* objParent = nullptr;  // moves with the height when the entry opens upwards
  UiScrollView* myScrollrect = nullptr;
  float pointWorld = -1;  // below this reference height the entry opens upwards
  float originElas = 0, originDeceler = 0;
  UiRect* layoutEdit = nullptr;  // the grandparent's rectangle: its height is the entry's row
  float speedRun = 250;          // canvas units a second
  bool mesRun = false;
  int32_t typeRun = 1;  // 1 opening, -1 closing
  bool pullUp = false;

  static void Reflect(TypeBuilder<ButtonDownItem>& t) {
    t.field("listItems", &ButtonDownItem::listItems)
        .field("minHeightItem", &ButtonDownItem::minHeightItem)
        .field("maxHeightItem", &ButtonDownItem::maxHeightItem)
        .field("objParent", &ButtonDownItem::objParent)
        .field("myScrollrect", &ButtonDownItem::myScrollrect)
        .field("pointWorld", &ButtonDownItem::pointWorld)
        .field("speedRun", &ButtonDownItem::speedRun)
        .method("ButtonClick", &ButtonDownItem::ButtonClick)
        .method("ButtonUp", &ButtonDownItem::ButtonUp);
  }

  // Remembers the list's feel and finds the entry's row once its fields are set.
  void Start() override;
  void Update() override;

  // A tap: a closed entry opens, an open one closes.
  void ButtonClick();
  void ButtonDown();
  void ButtonUp();

 private:
  void Finish(float height, bool open);
};

}  // namespace vt
