// The root of a UI tree: its children are laid out in a reference-sized rectangle (480 x 800) that
// is scaled to the window and centred (see CanvasFit). Owned by its GameObject; the UiSystem draws it.
#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/CanvasFit.h"

namespace vt {

class UiSystem;

class Canvas : public Behaviour<Canvas> {
  VT_COMPONENT(Canvas)
 public:
  Vec2 referenceSize{CanvasFit::kReferenceWidth, CanvasFit::kReferenceHeight};
  int sortOrder = 0;  // higher canvases draw over lower ones and take the pointer first
  AssetRef buttonSound;
  // Played on every button press; when empty the UiSystem's hook plays buttonSound.
  std::function<void()> onButtonSound;

  static void Reflect(TypeBuilder<Canvas>& t) {
    t.field("referenceSize", &Canvas::referenceSize)
        .field("sortOrder", &Canvas::sortOrder)
        .field("buttonSound", &Canvas::buttonSound);
  }

  Canvas() = default;
  Canvas(const Canvas& o);

  // The fit of the last layout pass; scale 0 before the first one.
  const CanvasFit& fit() const { return fit_; }
  // Window pixels (top-left origin, y down) to canvas units (bottom-left origin, y up) and back.
  Vec2 WindowToCanvas(Vec2 window) const { return fit_.ToCanvas(window); }
  Vec2 CanvasToWindow(Vec2 canvas) const { return fit_.ToWindow(canvas); }

  void PlayButtonSound();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiSystem;
  CanvasFit fit_;
  UiSystem* system_ = nullptr;
  int order_ = 0;  // registration order, to keep equal sort orders stable
};

}  // namespace vt
