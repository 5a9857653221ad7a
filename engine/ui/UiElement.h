// Base of every UI widget on an object with a UiRect: how it draws and how it answers the pointer.
// Owned by its GameObject; the UiSystem calls it in hierarchy order.
#pragma once

#include "engine/scene/Component.h"

namespace vt {

class UiDrawList;
class UiRect;
class UiSystem;
class Canvas;

// One pointer's state as a widget sees it. Window pixels: top-left origin, y down. Canvas units:
// bottom-left origin, y up.
struct UiPointerEvent {
  int pointerId = 0;
  Vec2 window;
  Vec2 canvas;
  Vec2 pressCanvas;        // where the press began
  Vec2 delta;              // canvas units since the last event of this pointer
  bool inside = false;     // over the widget that took the press (nothing else above it)
  bool cancelled = false;  // on release: the press was taken away (a scroll began, the widget hid)
  Canvas* canvasRef = nullptr;
};

class UiElement : public Component {
 public:
  static constexpr std::string_view kTypeName = "UiElement";
  using BaseType = Component;

  // The UiRect on the same object; nullptr when there is none (then the element is not drawn).
  UiRect* rect() const;
  // The canvas of the last layout pass; nullptr before one.
  Canvas* canvas() const;

  // Called by the layout pass before this object is placed: a chance to set its own size and its
  // children's UiRect fields (list layouts).
  virtual void ArrangeChildren() {}

  // Emits quads into the list, which is set to this element's place.
  virtual void Draw(UiDrawList&, UiSystem&) {}

  // Hit testing: a blocking element stops the pointer from reaching what is drawn under it.
  virtual bool BlocksPointer() const { return false; }

  // Presses. The topmost blocking element's nearest ancestor-or-self that takes presses gets them.
  virtual bool TakesPress() const { return false; }
  virtual void OnPointerDown(const UiPointerEvent&) {}
  virtual void OnPointerMove(const UiPointerEvent&) {}
  // Every frame while the press is held, after the frame's events.
  virtual void OnPointerHeld(const UiPointerEvent&) {}
  // Release or cancellation (e.cancelled); OnPointerClick follows a release inside.
  virtual void OnPointerUp(const UiPointerEvent&) {}
  virtual void OnPointerClick(const UiPointerEvent&) {}

  // Drags: the nearest ancestor-or-self of the hit that takes drags begins one once the pointer
  // has moved a few pixels (at once when it also took the press), cancelling another's press.
  virtual bool TakesDrag() const { return false; }
  // The pointer went down on it or inside it and a drag of it may follow.
  virtual void OnDragCandidate(const UiPointerEvent&) {}
  virtual void OnBeginDrag(const UiPointerEvent&) {}
  virtual void OnDrag(const UiPointerEvent&) {}
  virtual void OnEndDrag(const UiPointerEvent&) {}
  // Keeps its press whatever the pointer does: no drag above it may take the pointer away.
  virtual bool KeepsPointer() const { return false; }

  // Children draw and take the pointer only inside this element's rectangle.
  virtual bool ClipsChildren() const { return false; }
};

}  // namespace vt
