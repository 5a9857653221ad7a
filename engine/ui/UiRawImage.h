// A texture handed over at run time (a downloaded avatar, a rendered picture) on a UI rectangle.
// Owned by its GameObject; the texture belongs to whoever made it.
#pragma once

#include "engine/render/QuadBatch.h"
#include "engine/ui/UiElement.h"

namespace vt {

class UiRawImage : public Behaviour<UiRawImage, UiElement> {
  VT_COMPONENT(UiRawImage)
 public:
  Color color;
  Vec2 uvMin{0, 0}, uvMax{1, 1};  // part of the texture shown; top-left origin, v down
  bool raycastTarget = true;
  bool hideWithoutTexture = true;  // with no texture, draw nothing instead of plain colour

  static void Reflect(TypeBuilder<UiRawImage>& t) {
    t.field("color", &UiRawImage::color)
        .field("uvMin", &UiRawImage::uvMin)
        .field("uvMax", &UiRawImage::uvMax)
        .field("raycastTarget", &UiRawImage::raycastTarget)
        .field("hideWithoutTexture", &UiRawImage::hideWithoutTexture);
  }

  void SetTexture(TextureId t) { texture_ = t; }
  TextureId texture() const { return texture_; }

  void Draw(UiDrawList& list, UiSystem& ui) override;
  bool BlocksPointer() const override { return raycastTarget; }

 private:
  TextureId texture_ = 0;
};

}  // namespace vt
