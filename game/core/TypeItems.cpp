/*
 * Converts item kinds to names and back by position in one table.
 */
#include "game/core/TypeItems.h"

#include <array>

namespace vt {

namespace {
// Order must match the enum values: "magnet" sits at index 3. An extra name fails to compile, but
// a missing one leaves an empty last entry.
constexpr std::array<std::string_view, kTypeItemsCount> kNames = {
    "coin",       "key",          "sneaker",     "magnet",     "jetpack",     "trampoline", "xpoint",
    "hoverboard", "scoreBooster", "headStart",   "mysteryBox", "hoverbike",   "balloon",    "missions",
    "challenge",  "nextGate",     "roadBonus",   "boxBonus",   "startTunner", "endTunner",  "jetball",
    "doubleCoin", "boomTNT",      "trap",        "spinWheel",  "chestTemple", "waterRamp",  "playAudio",
    "blueArrow",  "secretBox",    "startBridge", "endBridge",  "endBag",
};
}  // namespace

std::string_view TypeItemsName(TypeItems kind) {
  int i = int(kind);
  return i >= 0 && i < kTypeItemsCount ? kNames[size_t(i)] : std::string_view{};
}

// Matching is exact and case-sensitive; on false, out keeps its old value.
bool TypeItemsFromName(std::string_view name, TypeItems& out) {
  for (int i = 0; i < kTypeItemsCount; ++i) {
    if (kNames[size_t(i)] == name) {
      out = TypeItems(i);
      return true;
    }
  }
  return false;
}

}  // namespace vt
