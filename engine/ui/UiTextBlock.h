// One label's laid-out text, kept until its text, style, box, language or the glyph atlas change,
// so a steady frame only copies quads. Owned by the widget that shows it (UiText, WorldLabel).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text/TextLayouter.h"

namespace vt {

class UiTextEngine;

class UiTextBlock {
 public:
  struct Params {
    std::string_view text;
    int language = 0;
    bool bold = false;
    int pixelSize = 24;
    Color color;  // alpha is left to the caller, so fades do not lay the text out again
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool wrap = true;
    bool richText = true;
    float lineSpacing = 1;
    // Best fit: the largest size from pixelSize down to minPixelSize that fits the box.
    bool bestFit = false;
    int minPixelSize = 8;
    float boxWidth = 0, boxHeight = 0;  // pixels; a width of 0 or less: one line per paragraph
  };

  UiTextBlock() = default;
  // A copy lays its text out afresh the first time it is shown.
  UiTextBlock(const UiTextBlock&) {}
  UiTextBlock& operator=(const UiTextBlock&) { return *this; }

  // Lays the text out when anything that shapes it changed; true when it did.
  bool Update(UiTextEngine& engine, const Params& p);
  const TextLayout& layout() const { return layout_; }
  int pixelSize() const { return usedSize_; }   // after best fit
  int layoutCount() const { return layouts_; }  // how many times it was laid out, for checks
  void Invalidate() { valid_ = false; }

 private:
  bool Same(const Params& p, uint32_t atlasGeneration, const void* engine) const;

  TextLayout layout_;
  std::string text_;
  Params key_;
  const void* engine_ = nullptr;
  uint32_t generation_ = 0;
  bool valid_ = false;
  int usedSize_ = 0;
  int layouts_ = 0;
};

}  // namespace vt
