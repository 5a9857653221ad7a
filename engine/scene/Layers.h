// The 32 named layers shared by physics (collision matrix, masks), drawing and content files.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace vt {

class Layers {
 public:
  static constexpr int kCount = 32;
  // Layer 0 is "Default"; others are named by the game at start-up.
  static void SetName(int layer, std::string name);
  static const std::string& Name(int layer);
  // -1 when no layer has that name.
  static int FromName(std::string_view name);
  static unsigned Mask(std::string_view name) {
    int l = FromName(name);
    return l < 0 ? 0u : (1u << l);
  }

 private:
  static std::array<std::string, kCount>& Names();
};

}  // namespace vt
