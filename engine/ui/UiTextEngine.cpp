/*
 * Builds the atlas and layouter over one font library and mirrors the atlas into a renderer
 * texture, whole at first, then by changed rows.
 */
#include "engine/ui/UiTextEngine.h"

namespace vt {

UiTextEngine::UiTextEngine(FontLibrary& fonts, int atlasSize)
    : fonts_(fonts), atlas_(fonts, atlasSize, atlasSize), layouter_(fonts, atlas_) {}

TextureId UiTextEngine::Upload(Renderer* renderer) {
  if (renderer != renderer_) {
    renderer_ = renderer;
    texture_ = 0;
  }
  if (!renderer_) return 0;
  if (!texture_ || !renderer_->texture(texture_)) {
    texture_ = renderer_->CreateTexture(atlas_.width(), atlas_.height(), TextureFormat::A8, atlas_.pixels(),
                                        "ui/glyphs");
    // After a failed creation the changes stay marked and the next call tries again.
    if (texture_) atlas_.MarkClean();
    return texture_;
  }
  const AtlasRect& d = atlas_.dirty();
  if (!d.empty()) {
    // Whole rows are contiguous in the atlas, so they go up without a copy.
    const uint8_t* rows = atlas_.pixels() + size_t(d.y0) * size_t(atlas_.width());
    // Dirty rows 10 to 14 send four full-width rows, since y1 is exclusive.
    renderer_->UpdateTexture(texture_, 0, d.y0, atlas_.width(), d.y1 - d.y0, rows);
    atlas_.MarkClean();
  }
  return texture_;
}

}  // namespace vt
