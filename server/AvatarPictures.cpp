/*
 * Draws a portrait from a hash of the code, encodes it in memory and keeps it in a map for later
 * requests.
 */
#include "server/AvatarPictures.h"

#include <stb_image_write.h>

#include <cctype>
#include <cstdint>
#include <vector>

namespace vt::server {
namespace {

// The JPEG writer may deliver its output in several pieces; context is the string that gathers
// them.
void Append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

std::string Draw(std::string_view code) {
  // Colours from the code's hash: a backdrop, and a lighter head and shoulders in front of it.
  uint32_t h = 2166136261u;
  for (char c : code) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  // Seven hash bits per channel give 40 to 167. The front colour goes three quarters of the way to
  // 255, so 40 becomes 201.
  uint8_t back[3] = {static_cast<uint8_t>(40 + (h & 0x7F)), static_cast<uint8_t>(40 + ((h >> 8) & 0x7F)),
                     static_cast<uint8_t>(40 + ((h >> 16) & 0x7F))};
  uint8_t front[3];
  for (int i = 0; i < 3; ++i) front[i] = static_cast<uint8_t>(back[i] + (255 - back[i]) * 3 / 4);
  constexpr int n = AvatarPictures::kSize;
  std::vector<uint8_t> pixels(n * n * 3);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      int hx = x - n / 2, hy = y - n * 3 / 8;
      int sx = x - n / 2, sy = y - n;
      bool head = hx * hx + hy * hy < (n / 5) * (n / 5);
      // An ellipse centred on the bottom edge, cut off above row 81 at size 128; the head is a
      // circle of radius 25 around (64, 48).
      bool shoulders = sx * sx + sy * sy * 2 < (n * 2 / 5) * (n * 2 / 5) * 2 && y > n * 5 / 8;
      const uint8_t* c = head || shoulders ? front : back;
      for (int k = 0; k < 3; ++k) pixels[(y * n + x) * 3 + k] = c[k];
    }
  }
  std::string jpeg;
  stbi_write_jpg_to_func(Append, &jpeg, n, n, 3, pixels.data(), 90);
  return jpeg;
}

}  // namespace

std::optional<std::string> AvatarPictures::Jpeg(std::string_view code) {
  if (code.empty() || code.size() > 16) return std::nullopt;
  for (char c : code)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return std::nullopt;
  // Held while drawing too, so two requests for a new code cannot both draw it.
  std::lock_guard lock(mutex_);
  auto it = made_.find(code);
  if (it == made_.end()) it = made_.emplace(std::string(code), Draw(code)).first;
  return it->second;
}

}  // namespace vt::server
