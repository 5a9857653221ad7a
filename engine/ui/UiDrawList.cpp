#include "engine/ui/UiDrawList.h"

#include <cmath>

namespace vt {

namespace {
Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

void UiDrawList::SetPlace(const UiAffine& toWindow, Rect rect, Color multiply, const Rect* clip) {
  toWindow_ = toWindow;
  rect_ = rect;
  multiply_ = multiply;
  pixelScale_ = std::sqrt(std::fabs(toWindow.Determinant()));
  clipped_ = clip != nullptr;
  if (clip) clip_ = *clip;
}

void UiDrawList::Add(Rect local, Color color, TextureId texture, Rect uv) {
  if (discard_ || !(local.w > 0) || !(local.h > 0)) return;
  Color c = Mul(color, multiply_);
  if (!(c.a > 0)) return;
  // The quad is the rectangle's centre with its two edges as mapped; a turn becomes the quad's
  // rotation and a mirror becomes flipped texture coordinates.
  Vec2 centre = toWindow_.Apply({local.x + local.w * 0.5f, local.y + local.h * 0.5f});
  Vec2 ex = toWindow_.ApplyVector({local.w, 0});
  Vec2 ey = toWindow_.ApplyVector({0, local.h});  // local up
  float w = ex.Length(), h = ey.Length();
  if (!(w > 0) || !(h > 0)) return;
  float angle = std::atan2(ex.y, ex.x);
  float cs = std::cos(angle), sn = std::sin(angle);
  // The quad's own down direction after the turn is (-sin, cos); local up should point against it.
  if (ey.x * -sn + ey.y * cs > 0) {
    uv.y += uv.h;
    uv.h = -uv.h;
  }
  Quad2D q;
  q.rect = {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
  q.uv = uv;
  q.color = c;
  q.texture = texture;
  q.rotation = std::fabs(angle) < 1e-6f ? 0.0f : angle * kRad2Deg;
  q.clipped = clipped_;
  q.clip = clip_;
  quads_.push_back(q);
}

void UiDrawList::AddCropped(Rect local, Rect crop, Color color, TextureId texture, Rect uv) {
  if (discard_) return;
  float x0 = std::fmax(local.x, crop.x), x1 = std::fmin(local.x + local.w, crop.x + crop.w);
  float y0 = std::fmax(local.y, crop.y), y1 = std::fmin(local.y + local.h, crop.y + crop.h);
  if (!(x1 > x0) || !(y1 > y0) || !(local.w > 0) || !(local.h > 0)) return;
  // uv runs top to bottom while local y runs bottom to top.
  float fu0 = (x0 - local.x) / local.w, fu1 = (x1 - local.x) / local.w;
  float fv0 = (local.y + local.h - y1) / local.h, fv1 = (local.y + local.h - y0) / local.h;
  Rect cut{uv.x + uv.w * fu0, uv.y + uv.h * fv0, uv.w * (fu1 - fu0), uv.h * (fv1 - fv0)};
  Add({x0, y0, x1 - x0, y1 - y0}, color, texture, cut);
}

void UiDrawList::AddWindow(Quad2D q) {
  if (discard_) return;
  q.color = Mul(q.color, multiply_);
  if (!(q.color.a > 0) || !(q.rect.w > 0) || !(q.rect.h > 0)) return;
  if (clipped_) {
    if (q.clipped) {
      float x0 = std::fmax(q.clip.x, clip_.x), y0 = std::fmax(q.clip.y, clip_.y);
      float x1 = std::fmin(q.clip.x + q.clip.w, clip_.x + clip_.w);
      float y1 = std::fmin(q.clip.y + q.clip.h, clip_.y + clip_.h);
      q.clip = {x0, y0, std::fmax(0.0f, x1 - x0), std::fmax(0.0f, y1 - y0)};
    } else {
      q.clip = clip_;
    }
    q.clipped = true;
  }
  quads_.push_back(q);
}

}  // namespace vt
