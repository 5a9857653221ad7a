/*
 * Hands out texture ids for shapes drawn in code and for picture files, making each on first
 * request. Shape ids are cached here until the renderer changes, while named pictures are looked
 * up in the renderer on every call. SetRenderer drops the cached ids and the failures and raises
 * the epoch, which makes generation() differ for widgets that hold ids.
 */
#include "engine/ui/UiSprites.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vt {

void UiSprites::SetRenderer(Renderer* r) {
  if (r == renderer_) return;
  renderer_ = r;
  disc_ = hramp_ = vramp_ = 0;
  failed_.clear();
  ++epoch_;
}

uint64_t UiSprites::generation() const {
  // The epoch fills the high half, so a new renderer with an equal asset generation still gives a
  // different number.
  return (uint64_t(epoch_) << 32) | (renderer_ ? renderer_->assetGeneration() : 0u);
}

TextureId UiSprites::Make(int w, int h, const uint8_t* a8, const char* name) {
  if (!renderer_) return 0;
  // A name taken by an earlier renderer session is reused rather than duplicated.
  if (TextureId t = renderer_->FindTexture(name)) return t;
  return renderer_->CreateTexture(w, h, TextureFormat::A8, a8, name);
}

TextureId UiSprites::disc() {
  if (disc_ || !renderer_) return disc_;
  const int n = kDiscSize;
  std::vector<uint8_t> px(size_t(n) * n);
  float r = n * 0.5f;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float dx = x + 0.5f - r, dy = y + 0.5f - r;
      // One pixel of soft edge at the rim.
      float cover = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
      // A pixel centre exactly on the rim, 64 from the middle, has cover 0.5 and is stored as 128.
      px[size_t(y) * n + x] = uint8_t(std::lround(cover * 255));
    }
  disc_ = Make(n, n, px.data(), "ui/disc");
  return disc_;
}

TextureId UiSprites::horizontalRamp() {
  if (hramp_ || !renderer_) return hramp_;
  uint8_t px[kRampSize];
  for (int i = 0; i < kRampSize; ++i) px[i] = uint8_t(i);
  hramp_ = Make(kRampSize, 1, px, "ui/ramp-h");
  return hramp_;
}

TextureId UiSprites::verticalRamp() {
  if (vramp_ || !renderer_) return vramp_;
  uint8_t px[kRampSize];
  for (int i = 0; i < kRampSize; ++i) px[i] = uint8_t(i);
  vramp_ = Make(1, kRampSize, px, "ui/ramp-v");
  return vramp_;
}

TextureId UiSprites::Load(std::string_view name) {
  if (!renderer_ || name.empty()) return 0;
  if (TextureId t = renderer_->FindTexture(name)) return t;
  // Asked after the renderer lookup, so a texture that later appears under a failed name is still
  // found.
  if (failed(name)) return 0;
  std::string path(name);
  if (path.front() != '/' && !contentDir_.empty()) path = contentDir_ + "/" + path;
  TextureId t = renderer_->LoadTexture(path, std::string(name));
  if (!t) failed_.emplace(name);
  return t;
}

}  // namespace vt
