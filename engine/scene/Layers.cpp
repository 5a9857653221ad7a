/*
 * Maps layer numbers 0 to 31 to names and back through one static table, built on first use so
 * that start-up code can name layers early.
 */
#include "engine/scene/Layers.h"

namespace vt {

std::array<std::string, Layers::kCount>& Layers::Names() {
  static std::array<std::string, kCount> names = [] {
    std::array<std::string, kCount> n;
    n[0] = "Default";
    return n;
  }();
  return names;
}

void Layers::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) Names()[size_t(layer)] = std::move(name);
}

const std::string& Layers::Name(int layer) {
  static const std::string none;
  return layer >= 0 && layer < kCount ? Names()[size_t(layer)] : none;
}

int Layers::FromName(std::string_view name) {
  if (name.empty()) return -1;
  auto& n = Names();
  // Lower numbers are checked first, so a name given to two layers finds the lower one.
  for (int i = 0; i < kCount; ++i)
    if (n[size_t(i)] == name) return i;
  return -1;
}

}  // namespace vt
