// Stacks the shown children of a list from the top, with padding and spacing, and can size the list
// to hold them all (the content of a scroll view). Owned by its GameObject; runs in the layout pass.
#pragma once

#include "engine/ui/UiElement.h"

namespace vt {

class UiVerticalLayout : public Behaviour<UiVerticalLayout, UiElement> {
  VT_COMPONENT(UiVerticalLayout)
 public:
  float spacing = 0;
  float paddingTop = 0, paddingBottom = 0, paddingLeft = 0, paddingRight = 0;
  bool stretchWidth = true;  // children span the width between the paddings
  // This rectangle's height becomes what the children need; its anchors must not stretch vertically.
  bool fitHeight = true;

  static void Reflect(TypeBuilder<UiVerticalLayout>& t) {
    t.field("spacing", &UiVerticalLayout::spacing)
        .field("paddingTop", &UiVerticalLayout::paddingTop)
        .field("paddingBottom", &UiVerticalLayout::paddingBottom)
        .field("paddingLeft", &UiVerticalLayout::paddingLeft)
        .field("paddingRight", &UiVerticalLayout::paddingRight)
        .field("stretchWidth", &UiVerticalLayout::stretchWidth)
        .field("fitHeight", &UiVerticalLayout::fitHeight);
  }

  // Height of the stacked children with the paddings, from the last arrangement.
  float contentHeight() const { return height_; }

  // A child's height is its sizeDelta.y: the rows are pinned to the top, so that is their size.
  void ArrangeChildren() override;

 private:
  float height_ = 0;
};

}  // namespace vt
