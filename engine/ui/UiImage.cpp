/*
 * Draws one image as quads cut to the visible part of its rectangle. Draw first works out that
 * part from the fill settings, then takes one of two paths: a named sprite, whose texture Resolve
 * caches, or a shape built from shared textures. Both paths pass the same crop to the draw list,
 * so partial fills work alike for pictures and shapes.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSprites.h"
#include "engine/ui/UiSystem.h"

namespace vt {

UiImage::UiImage(const UiImage& o)
    : Behaviour<UiImage, UiElement>(o),
      sprite(o.sprite),
      shape(o.shape),
      color(o.color),
      cornerRadius(o.cornerRadius),
      gradientColor(o.gradientColor),
      gradientVertical(o.gradientVertical),
      fillMethod(o.fillMethod),
      fillAmount(o.fillAmount),
      fillFromEnd(o.fillFromEnd),
      preserveAspect(o.preserveAspect),
      raycastTarget(o.raycastTarget) {}

void UiImage::Resolve(UiSystem& ui) {
  UiSprites& sprites = ui.sprites();
  // Names are compared, not looked up, on a steady frame.
  if (sprite.name == resolvedName_ && resolvedGeneration_ == sprites.generation()) return;
  resolvedName_ = sprite.name;
  texture_ = sprites.Load(sprite.name);
  resolvedGeneration_ = sprites.generation();  // loading may have added a texture
  // Without a renderer a zero texture does not count as missing, and Draw goes on with texture 0.
  missing_ = sprites.renderer() && !sprite.name.empty() && texture_ == 0;
  // Zero sizes make Draw skip the aspect fit when the texture has no info.
  textureW_ = textureH_ = 0;
  if (texture_) {
    if (const TextureInfo* info = sprites.renderer()->texture(texture_)) {
      textureW_ = info->width;
      textureH_ = info->height;
    }
  }
}

void UiImage::Draw(UiDrawList& list, UiSystem& ui) {
  Rect r = list.rect();
  if (!(r.w > 0) || !(r.h > 0)) return;

  // The part of the rectangle a bar shows.
  Rect crop = r;
  // A fill that is not finite shows the whole rectangle. At 0.25 a 200 wide bar keeps 50 units,
  // starting 150 further right when filled from the end.
  float f = std::isfinite(fillAmount) ? std::clamp(fillAmount, 0.0f, 1.0f) : 1.0f;
  if (fillMethod == kFillHorizontal) {
    crop.w = r.w * f;
    if (fillFromEnd) crop.x = r.x + r.w - crop.w;
  } else if (fillMethod == kFillVertical) {
    crop.h = r.h * f;
    if (fillFromEnd) crop.y = r.y + r.h - crop.h;
  }
  if (!(crop.w > 0) || !(crop.h > 0)) return;

  UiSprites& sprites = ui.sprites();
  if (!sprite.name.empty()) {
    Resolve(ui);
    if (missing_) return;
    Rect box = r;
    if (preserveAspect && textureW_ > 0 && textureH_ > 0) {
      float aspect = float(textureW_) / float(textureH_);
      // Rectangle wider than the picture: a square picture in 200 by 100 becomes 100 by 100, moved
      // in by 50.
      if (r.w / r.h > aspect) {
        box.w = r.h * aspect;
        box.x = r.x + (r.w - box.w) * 0.5f;
      } else {
        box.h = r.w / aspect;
        box.y = r.y + (r.h - box.h) * 0.5f;
      }
    }
    // The crop is measured on the full rectangle, not the fitted box: in that example a horizontal
    // fill of 0.25 ends where the picture begins and draws nothing.
    list.AddCropped(box, crop, color, texture_);
    return;
  }

  switch (shape) {
    case kCircle:
      list.AddCropped(r, crop, color, sprites.disc());
      return;
    case kGradient: {
      list.AddCropped(r, crop, color, 0);
      // Second layer over the plain one, so the order of these two calls matters.
      list.AddCropped(r, crop, gradientColor,
                      gradientVertical ? sprites.verticalRamp() : sprites.horizontalRamp());
      return;
    }
    case kRoundedRect: {
      // Limited to half the shorter side so corners never overlap: radius 30 on 100 by 40 becomes
      // 20, and the middle row, now without height, is dropped by AddCropped.
      float rad = std::isfinite(cornerRadius) ? std::min({cornerRadius, r.w * 0.5f, r.h * 0.5f}) : 0.0f;
      TextureId disc = sprites.disc();
      if (rad > 0) {
        // Nine pieces: the disc's quarters are the corners, its middle lines the edges.
        float xs[4] = {r.x, r.x + rad, r.x + r.w - rad, r.x + r.w};
        float us[4] = {0, 0.5f, 0.5f, 1};
        float ys[4] = {r.y, r.y + rad, r.y + r.h - rad, r.y + r.h};
        float vs[4] = {1, 0.5f, 0.5f, 0};  // texture v runs down, local y up
        for (int row = 0; row < 3; ++row)
          for (int col = 0; col < 3; ++col) {
            Rect piece{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            // Row 0 is the bottom row and takes v from 0.5 to 1, the disc's lower half. Middle
            // pieces have a uv extent of 0, stretching one line of the disc.
            Rect uv{us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]};
            list.AddCropped(piece, crop, color, disc, uv);
          }
        return;
      }
      list.AddCropped(r, crop, color, 0);
      return;
    }
    // Takes kRect and any unknown shape number.
    default:
      list.AddCropped(r, crop, color, 0);
      return;
  }
}

VT_REGISTER_COMPONENT(UiImage)

}  // namespace vt
