// A picture on a UI rectangle: a shape made in code (plain, rounded, disc, gradient) or a picture
// file by name, tinted, optionally filled only in part for bars. Owned by its GameObject.
#pragma once

#include <cstdint>
#include <string>

#include "engine/render/QuadBatch.h"
#include "engine/ui/UiElement.h"

namespace vt {

class UiImage : public Behaviour<UiImage, UiElement> {
  VT_COMPONENT(UiImage)
 public:
  enum Shape { kRect = 0, kRoundedRect = 1, kCircle = 2, kGradient = 3 };
  enum FillMethod { kFillNone = 0, kFillHorizontal = 1, kFillVertical = 2 };

  AssetRef sprite;  // a picture file (or a texture the renderer knows) by name; wins over shape
  int shape = kRect;
  Color color;                      // tint
  float cornerRadius = 12;          // canvas units, for kRoundedRect
  Color gradientColor{0, 0, 0, 1};  // kGradient runs from color to this
  bool gradientVertical = true;     // top to bottom; otherwise left to right
  int fillMethod = kFillNone;
  float fillAmount = 1;         // 0..1 of the rectangle shown
  bool fillFromEnd = false;     // fill from the right (or top) instead of the left (or bottom)
  bool preserveAspect = false;  // a picture keeps its proportions inside the rectangle
  bool raycastTarget = true;

  static void Reflect(TypeBuilder<UiImage>& t) {
    t.field("sprite", &UiImage::sprite)
        .field("shape", &UiImage::shape)
        .field("color", &UiImage::color)
        .field("cornerRadius", &UiImage::cornerRadius)
        .field("gradientColor", &UiImage::gradientColor)
        .field("gradientVertical", &UiImage::gradientVertical)
        .field("fillMethod", &UiImage::fillMethod)
        .field("fillAmount", &UiImage::fillAmount)
        .field("fillFromEnd", &UiImage::fillFromEnd)
        .field("preserveAspect", &UiImage::preserveAspect)
        .field("raycastTarget", &UiImage::raycastTarget);
  }

  UiImage() = default;
  UiImage(const UiImage& o);

  // True when `sprite` names a picture that could not be found or read.
  bool spriteMissing() const { return missing_; }
  TextureId spriteTexture() const { return texture_; }

  void Draw(UiDrawList& list, UiSystem& ui) override;
  bool BlocksPointer() const override { return raycastTarget; }

 private:
  void Resolve(UiSystem& ui);

  std::string resolvedName_;
  uint64_t resolvedGeneration_ = 0;
  TextureId texture_ = 0;
  int textureW_ = 0, textureH_ = 0;
  bool missing_ = false;
};

}  // namespace vt
