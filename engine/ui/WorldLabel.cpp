/*
 * Projects a point offset from the object onto the window and queues its text there as glyph quads
 * centred on that point. Enabling adds the label to the UiSystem; disabling removes it through
 * system_. Draw records position, scale and visibility before it touches text layout, so those
 * values are set even when there is no text engine.
 */
#include "engine/ui/WorldLabel.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTextEngine.h"

namespace vt {

// Copies the settings only: block_, system_ and the results of the last draw start at their
// defaults, so a copy does not pass for registered. A new setting must be added here too.
WorldLabel::WorldLabel(const WorldLabel& o)
    : Behaviour<WorldLabel>(o),
      text(o.text),
      fontSize(o.fontSize),
      color(o.color),
      offset(o.offset),
      referenceDistance(o.referenceDistance),
      minScale(o.minScale),
      maxScale(o.maxScale),
      bold(o.bold),
      richText(o.richText),
      language(o.language) {}

void WorldLabel::OnEnable() {
  if (UiSystem* s = world().Find<UiSystem>()) s->Add(*this);
}

void WorldLabel::OnDisable() {
  visible_ = false;
  if (system_) system_->Remove(*this);
}

void WorldLabel::Draw(UiDrawList& list, UiSystem& ui, const Mat4& vp, Vec3 camPos, float canvasScale,
                      float sw, float sh) {
  visible_ = false;
  if (text.empty() || !(canvasScale > 0)) return;
  Vec3 p = transform().position() + offset;
  // Drawn where the bent world shows the point, not where it is unbent.
  if (RenderSystem* rs = world().Find<RenderSystem>()) p = rs->BendPoint(p);
  const float* m = vp.m;
  float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
  // Written as a negation so that a NaN w is rejected along with points at or behind the camera.
  if (!(w > 1e-4f)) return;
  Vec3 clip = vp.MultiplyPoint(p);
  // Window y runs down, hence the flip: clip.y / w of 1 lands on row 0, -1 on sh.
  Vec2 screen{(clip.x / w + 1) * 0.5f * sw, (1 - clip.y / w) * 0.5f * sh};
  if (!std::isfinite(screen.x) || !std::isfinite(screen.y)) return;
  float distance = Vec3::Distance(p, camPos);
  float ref = std::isfinite(referenceDistance) && referenceDistance > 0 ? referenceDistance : 10.0f;
  float lo = std::isfinite(minScale) ? minScale : 0.0f, hi = std::isfinite(maxScale) ? maxScale : 1.0f;
  // std::clamp is undefined when its low bound exceeds the high one.
  if (lo > hi) std::swap(lo, hi);
  // With the default settings, distance 40 gives 10 / 40 = 0.25, while distance 2 gives 5 and is
  // held at 3.
  float k = std::clamp(ref / std::max(distance, 1e-3f), lo, hi);
  screen_ = screen;
  scale_ = k;
  visible_ = true;

  UiTextEngine* engine = ui.textEngine();
  if (!engine) return;
  UiTextBlock::Params params;
  params.text = text;
  params.language = language >= 0 ? language : ui.language();
  params.bold = bold;
  // Laid out once at the size seen from the reference distance; nearer and farther only scale it.
  float px = fontSize * canvasScale;
  params.pixelSize = std::isfinite(px) ? int(std::lround(std::max(px, 0.0f))) : 0;
  params.color = color;
  params.align = HAlign::Center;
  params.wrap = false;
  params.richText = richText;
  if (params.pixelSize <= 0) return;
  block_.Update(*engine, params);
  const TextLayout& l = block_.layout();
  TextureId tex = engine->texture();
  float ox = screen.x - l.width * 0.5f * k, oy = screen.y - l.height * 0.5f * k;
  for (const GlyphQuad& g : l.quads) {
    Quad2D q;
    q.rect = {ox + g.x * k, oy + g.y * k, g.w * k, g.h * k};
    q.uv = {g.u0, g.v0, g.u1 - g.u0, g.v1 - g.v0};
    q.color = {g.color.r, g.color.g, g.color.b, g.color.a * color.a};
    q.texture = tex;
    list.AddWindow(q);
  }
}

VT_REGISTER_COMPONENT(WorldLabel)

}  // namespace vt
