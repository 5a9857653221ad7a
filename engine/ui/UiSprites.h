// The pictures UI images are made of: code-drawn shapes (a disc that also gives rounded corners, ramps)
// and picture files by name, loaded once. Owned by the UiSystem; the textures live in its Renderer.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "engine/render/Renderer.h"

namespace vt {

class UiSprites {
 public:
  static constexpr int kDiscSize = 128;  // pixels across the disc picture
  static constexpr int kRampSize = 256;

  UiSprites() = default;
  UiSprites(const UiSprites&) = delete;
  UiSprites& operator=(const UiSprites&) = delete;

  // Without a renderer every id is 0, which draws plain colour.
  void SetRenderer(Renderer* r);
  Renderer* renderer() const { return renderer_; }
  // Picture files are looked for under this folder unless their name is an absolute path.
  void SetContentDir(std::string dir) { contentDir_ = std::move(dir); }
  const std::string& contentDir() const { return contentDir_; }

  // A white disc with soft edges filling the texture; its quarters are rounded corners.
  TextureId disc();
  // White with alpha rising from 0 to 1: left to right, or top to bottom.
  TextureId horizontalRamp();
  TextureId verticalRamp();

  // A texture the renderer already has under `name`, else the PNG or JPEG file of that name.
  // 0 when there is none; a failed file is not tried again until Forget() or a new renderer.
  TextureId Load(std::string_view name);
  bool failed(std::string_view name) const { return failed_.find(name) != failed_.end(); }
  void Forget() { failed_.clear(); }

  // Changes whenever ids handed out before may have changed, so widgets look them up again.
  uint64_t generation() const;

 private:
  TextureId Make(int w, int h, const uint8_t* a8, const char* name);

  Renderer* renderer_ = nullptr;
  std::string contentDir_;
  TextureId disc_ = 0, hramp_ = 0, vramp_ = 0;
  std::set<std::string, std::less<>> failed_;
  uint32_t epoch_ = 0;  // grows with each renderer change
};

}  // namespace vt
