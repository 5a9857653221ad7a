// The frame's UI quads in window pixels, in draw order, ready for the renderer's 2D layer. Owned by
// the UiSystem and refilled every frame into reused storage; widgets add to it in their own space.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/QuadBatch.h"
#include "engine/ui/UiAffine.h"

namespace vt {

class UiDrawList {
 public:
  UiDrawList() { quads_.reserve(1024); }

  void Clear() { quads_.clear(); }
  void Reserve(size_t n) { quads_.reserve(n); }

  // Where the next quads go: the element's own space to window pixels, its rectangle there, the
  // colour everything is multiplied by (tints and fades of its ancestors) and an optional clip in
  // window pixels. The UiSystem sets it before each element draws.
  void SetPlace(const UiAffine& toWindow, Rect rect, Color multiply, const Rect* clip);

  // While set, quads are dropped: the element is out of sight but keeps its caches warm.
  void SetDiscard(bool d) { discard_ = d; }
  bool discarding() const { return discard_; }

  Rect rect() const { return rect_; }
  const UiAffine& toWindow() const { return toWindow_; }
  Color multiply() const { return multiply_; }
  // Window pixels per unit of the element's space (its canvas scale times its own).
  float pixelScale() const { return pixelScale_; }

  // A rectangle in the element's space (y up), showing the texture's uv rectangle (top-left origin,
  // v down). Nothing is added for empty or invisible rectangles.
  void Add(Rect local, Color color, TextureId texture = 0, Rect uv = {0, 0, 1, 1});
  // As Add, with the part of `local` outside `crop` cut away (uv cut to match).
  void AddCropped(Rect local, Rect crop, Color color, TextureId texture = 0, Rect uv = {0, 0, 1, 1});
  // A quad already in window pixels; the current clip applies.
  void AddWindow(Quad2D q);

  const std::vector<Quad2D>& quads() const { return quads_; }
  size_t size() const { return quads_.size(); }

 private:
  std::vector<Quad2D> quads_;
  UiAffine toWindow_;
  Rect rect_;
  Color multiply_;
  float pixelScale_ = 1;
  bool clipped_ = false;
  bool discard_ = false;
  Rect clip_;
};

}  // namespace vt
