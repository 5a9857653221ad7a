/*
 * Keeps one laid-out text and redoes it only when an input differs from the stored key. Update
 * compares first, then builds a style, searches for a fitting size if asked, lays out, and records
 * the key, engine and atlas generation that the next comparison reads. The atlas is shared through
 * the engine, so laying out other texts can change its generation and make this block stale.
 */
#include "engine/ui/UiTextBlock.h"

#include <algorithm>
#include <cmath>

#include "engine/text/LanguageTable.h"
#include "engine/ui/UiTextEngine.h"

namespace vt {

namespace {
bool SameRgb(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
}  // namespace

bool UiTextBlock::Same(const Params& p, uint32_t gen, const void* engine) const {
  const Params& k = key_;
  return valid_ && engine == engine_ && gen == generation_ && p.text == text_ && p.language == k.language &&
         p.bold == k.bold && p.pixelSize == k.pixelSize && SameRgb(p.color, k.color) && p.align == k.align &&
         p.valign == k.valign && p.wrap == k.wrap && p.richText == k.richText &&
         p.lineSpacing == k.lineSpacing && p.bestFit == k.bestFit && p.minPixelSize == k.minPixelSize &&
         p.boxWidth == k.boxWidth && p.boxHeight == k.boxHeight;
}

bool UiTextBlock::Update(UiTextEngine& engine, const Params& p) {
  GlyphAtlas& atlas = engine.atlas();
  if (Same(p, atlas.generation(), &engine)) return false;

  FontLibrary& fonts = engine.fonts();
  TextStyle style;
  style.face = fonts.LanguageFace(p.language, p.bold ? FontRole::Title : FontRole::Body);
  style.color = {p.color.r, p.color.g, p.color.b, 1};
  style.align = p.align;
  style.valign = p.valign;
  style.wrap = p.wrap;
  style.richText = p.richText;
  style.lineSpacing = std::isfinite(p.lineSpacing) && p.lineSpacing > 0 ? p.lineSpacing : 1.0f;
  style.language = LanguageTable::Get(p.language).tag;
  int size = FontLibrary::ClampSize(p.pixelSize);
  TextLayouter& layouter = engine.layouter();
  float wrapWidth = p.wrap ? p.boxWidth : 0;
  if (p.bestFit && p.boxHeight > 0) {
    // The largest size that fits: sizes only shrink, so a binary search over whole pixels.
    int lo = std::min(FontLibrary::ClampSize(p.minPixelSize), size), hi = size;
    // Allows half a pixel of overflow for rounding. It leaves its trial size in the style, so the
    // chosen size must be set again before the final layout.
    auto fits = [&](int s) {
      style.size = s;
      Vec2 m = layouter.Measure(p.text, style, wrapWidth);
      return m.y <= p.boxHeight + 0.5f && (p.boxWidth <= 0 || m.x <= p.boxWidth + 0.5f);
    };
    if (!fits(hi)) {
      while (lo < hi) {
        // Rounds up so the search ends: with lo 10 and hi 11, mid is 11, while rounding down would
        // retry 10 forever.
        int mid = (lo + hi + 1) / 2;
        if (fits(mid))
          lo = mid;
        else
          hi = mid - 1;
      }
      // When no size fits, this is the minimum, and the text overflows.
      size = lo;
    }
  }
  style.size = size;
  layouter.Layout(p.text, style, p.boxWidth, p.boxHeight, layout_);

  text_.assign(p.text.data(), p.text.size());
  key_ = p;
  // The view points into the caller's string, which may not outlive this call; text_ holds the
  // copy to compare.
  key_.text = {};
  engine_ = &engine;
  // Laying out may have filled and cleared the atlas; the layout's own generation is the one to hold.
  generation_ = layout_.atlasGeneration;
  usedSize_ = size;
  valid_ = true;
  ++layouts_;
  return true;
}

}  // namespace vt
