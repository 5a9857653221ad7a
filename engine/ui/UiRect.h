// Where a UI element sits: anchors in its parent's rectangle, a pivot, an offset and a size delta; the
// transform's x, y add to the offset, its scale and z turn apply about the pivot. Owned by its GameObject.
#pragma once

#include <cstdint>

#include "engine/render/QuadBatch.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiAffine.h"

namespace vt {

class Canvas;

class UiRect : public Behaviour<UiRect> {
  VT_COMPONENT(UiRect)
 public:
  // Fractions of the parent's rectangle; equal anchors pin a point, apart they stretch.
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};     // fraction of this rectangle that anchoredPosition places
  Vec2 anchoredPosition{};    // pivot's offset from its anchor point, canvas units, y up
  Vec2 sizeDelta{100, 100};   // size beyond the anchors' span
  float alpha = 1;            // multiplies the opacity of this element and everything under it
  bool clipChildren = false;  // children show (and take the pointer) only inside this rectangle

  static void Reflect(TypeBuilder<UiRect>& t) {
    t.field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("pivot", &UiRect::pivot)
        .field("anchoredPosition", &UiRect::anchoredPosition)
        .field("sizeDelta", &UiRect::sizeDelta)
        .field("alpha", &UiRect::alpha)
        .field("clipChildren", &UiRect::clipChildren);
  }

  UiRect() = default;
  UiRect(const UiRect& o);

  // Both anchors at once, for stretching along an axis.
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Anchors, position and size at once, as code that builds a page sets them; returns this.
  UiRect* SetLayout(Vec2 anchorMinValue, Vec2 anchorMaxValue, Vec2 position, Vec2 size) {
    SetAnchors(anchorMinValue, anchorMaxValue);
    anchoredPosition = position;
    sizeDelta = size;
    return this;
  }
  // Fills the parent with these margins (left, bottom) and (right, top).
  void Stretch(Vec2 minInset = {}, Vec2 maxInset = {});

  // Results of the last layout pass. The rectangle is in the element's own space: origin at the
  // pivot, y up, in canvas units before this element's scale.
  Rect rect() const { return rect_; }
  Vec2 size() const { return {rect_.w, rect_.h}; }
  const UiAffine& localToCanvas() const { return toCanvas_; }
  // The anchored position the last layout pass used, so code that moves the element can tell
  // where its rectangle will go before the next pass.
  Vec2 laidOutPosition() const { return laidOutPosition_; }
  Vec2 LocalToCanvas(Vec2 p) const { return toCanvas_.Apply(p); }
  // False when the element is squashed to nothing.
  bool CanvasToLocal(Vec2 canvas, Vec2& local) const;
  bool ContainsCanvasPoint(Vec2 canvas) const;
  // Axis-aligned bounds of the rectangle in canvas units.
  Rect canvasBounds() const;
  Canvas* canvas() const { return canvas_; }
  // The frame of the last layout pass that reached this element; -1 when none did.
  int64_t layoutFrame() const { return layoutFrame_; }

  // Runtime multipliers set by widgets (press tints, dialog fades); not content.
  void SetStateTint(Color c) { stateTint_ = c; }
  Color stateTint() const { return stateTint_; }
  void SetFade(float a) { fade_ = a; }
  float fade() const { return fade_; }

  // The placement rule on its own: this rectangle inside a parent rectangle, both y up. Gives the
  // pivot's position in the parent's space and this rectangle in its own (pivot-origin) space.
  // Sizes never go below zero; values that are not numbers count as zero.
  static void Place(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                    Vec2 sizeDelta, Vec2& pivotInParent, Rect& own);

 private:
  friend class UiSystem;
  Rect rect_;
  UiAffine toCanvas_;
  Vec2 laidOutPosition_;
  Canvas* canvas_ = nullptr;
  int64_t layoutFrame_ = -1;
  Color stateTint_;
  float fade_ = 1;
};

}  // namespace vt
