// Text for the UI: the glyph atlas and the layouter over the game's fonts, and the atlas's texture
// kept up to date in the renderer. Owned by the UiSystem; the FontLibrary is the app's.
#pragma once

#include <cstdint>

#include "engine/render/Renderer.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayouter.h"

namespace vt {

class UiTextEngine {
 public:
  explicit UiTextEngine(FontLibrary& fonts, int atlasSize = 2048);
  UiTextEngine(const UiTextEngine&) = delete;
  UiTextEngine& operator=(const UiTextEngine&) = delete;

  FontLibrary& fonts() { return fonts_; }
  GlyphAtlas& atlas() { return atlas_; }
  TextLayouter& layouter() { return layouter_; }

  // Sends the atlas rows that changed since the last call (all of it the first time or after a
  // renderer change) and returns the atlas texture; 0 without a renderer.
  TextureId Upload(Renderer* renderer);
  TextureId texture() const { return texture_; }

 private:
  FontLibrary& fonts_;
  GlyphAtlas atlas_;
  TextLayouter layouter_;
  Renderer* renderer_ = nullptr;
  TextureId texture_ = 0;
};

}  // namespace vt
