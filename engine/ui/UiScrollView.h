// A vertical list window: clips its content object and scrolls it by dragging, with inertia and
// either a hard stop or a spring at the ends. Owned by its GameObject; `content` is a child.
#pragma once

#include "engine/ui/UiElement.h"

namespace vt {

class UiScrollView : public Behaviour<UiScrollView, UiElement> {
  VT_COMPONENT(UiScrollView)
 public:
  // Its UiRect is moved along y; its top rests at the view's top when scrolled to the start.
  GameObject* content = nullptr;
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the speed left after one second
  float elasticity = 0.1f;          // seconds to spring back from past an end; 0 stops hard at the ends

  static void Reflect(TypeBuilder<UiScrollView>& t) {
    t.field("content", &UiScrollView::content)
        .field("inertia", &UiScrollView::inertia)
        .field("decelerationRate", &UiScrollView::decelerationRate)
        .field("elasticity", &UiScrollView::elasticity)
        .method("StopMovement", &UiScrollView::StopMovement);
  }

  UiScrollView() = default;
  UiScrollView(const UiScrollView& o);

  // 1 shows the start (top) of the content, 0 its end; 1 when the content fits.
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float t);
  bool dragging() const { return dragging_; }
  float velocity() const { return velocity_; }  // canvas units a second, positive moves the content up
  void StopMovement() { velocity_ = 0; }
  // How far the content is past an end, in canvas units: negative past the start, positive past the end.
  float overshoot() const;

  bool BlocksPointer() const override { return true; }
  bool TakesDrag() const override { return true; }
  bool ClipsChildren() const override { return true; }
  void OnDragCandidate(const UiPointerEvent& e) override;
  void OnBeginDrag(const UiPointerEvent& e) override;
  void OnDrag(const UiPointerEvent& e) override;
  void OnEndDrag(const UiPointerEvent& e) override;
  void Update() override;
  void OnDisable() override;

 private:
  struct Span {
    bool ok = false;
    float top = 0;      // content top, in the view's space, at the laid-out position
    float height = 0;   // content height
    float laidOut = 0;  // the content's anchored y of that layout
    float viewTop = 0, viewHeight = 0;
  };
  Span Measure() const;
  float OvershootAt(const Span& s, float y) const;
  bool PointerY(const UiPointerEvent& e, float& y) const;
  float contentY() const;
  void SetContentY(float y);

  bool dragging_ = false;
  float velocity_ = 0;
  float dragPointer_ = 0, dragContent_ = 0;
  float previousY_ = 0;
};

}  // namespace vt
