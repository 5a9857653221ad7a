#include "engine/ui/UiText.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTextEngine.h"

namespace vt {

namespace {
int Pixels(float v, float scale) {
  float p = v * scale;
  return std::isfinite(p) ? int(std::lround(std::fmax(p, 0.0f))) : 0;
}
}  // namespace

Vec2 UiText::preferredSize() const {
  if (!(scale_ > 0)) return {};
  return {layout().width / scale_, layout().height / scale_};
}

float UiText::shownFontSize() const { return scale_ > 0 ? float(block_.pixelSize()) / scale_ : 0.0f; }

void UiText::Draw(UiDrawList& list, UiSystem& ui) {
  UiTextEngine* engine = ui.textEngine();
  Canvas* cv = canvas();
  // Glyphs are made at the canvas's pixel size, so the text is sharp at every window size; the
  // element's own scale (a dialog's pop) stretches them instead of laying them out each frame.
  float s = cv ? cv->fit().scale : 0.0f;
  if (!engine || !(s > 0) || text.empty()) return;
  Rect r = list.rect();

  UiTextBlock::Params p;
  p.text = text;
  p.language = language >= 0 ? language : ui.language();
  p.bold = bold;
  p.pixelSize = Pixels(fontSize, s);
  p.minPixelSize = Pixels(minFontSize, s);
  p.color = color;
  int a = alignment >= 0 && alignment <= 8 ? alignment : int(kMiddleCenter);
  p.align = HAlign(a % 3);
  p.valign = VAlign(a / 3);
  p.wrap = wrap;
  p.richText = richText;
  p.lineSpacing = lineSpacing;
  p.bestFit = bestFit;
  p.boxWidth = float(Pixels(r.w, s));
  p.boxHeight = float(Pixels(r.h, s));
  if (p.pixelSize <= 0) return;
  block_.Update(*engine, p);
  scale_ = s;

  TextureId tex = engine->texture();
  float inv = 1.0f / s, top = r.y + r.h;
  for (const GlyphQuad& q : block_.layout().quads) {
    Rect local{r.x + q.x * inv, top - (q.y + q.h) * inv, q.w * inv, q.h * inv};
    list.Add(local, {q.color.r, q.color.g, q.color.b, q.color.a * color.a}, tex,
             {q.u0, q.v0, q.u1 - q.u0, q.v1 - q.v0});
  }
}

VT_REGISTER_COMPONENT(UiText)

}  // namespace vt
