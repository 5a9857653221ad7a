// The item kinds shared by pickups, item effects, HUD timers, the shop and upgrades.
// A plain enumeration; its values are fixed because content and saved data use the numbers.
#pragma once

#include <cstdint>
#include <string_view>

namespace vt {

enum class TypeItems : int32_t {
  coin = 0,
  key = 1,
  sneaker = 2,
  magnet = 3,
  jetpack = 4,
  trampoline = 5,
  xpoint = 6,
  hoverboard = 7,
  scoreBooster = 8,
  headStart = 9,
  mysteryBox = 10,
  hoverbike = 11,
  balloon = 12,
  missions = 13,
  challenge = 14,
  nextGate = 15,
  roadBonus = 16,
  boxBonus = 17,
  startTunner = 18,
  endTunner = 19,
  jetball = 20,
  doubleCoin = 21,
  boomTNT = 22,
  trap = 23,
  spinWheel = 24,
  chestTemple = 25,
  waterRamp = 26,
  playAudio = 27,
  blueArrow = 28,
  secretBox = 29,
  startBridge = 30,
  endBridge = 31,
  endBag = 32,
};

inline constexpr int kTypeItemsCount = 33;

// The kind's own name ("headStart"), as the in-run item buttons carry it; "" outside the table.
std::string_view TypeItemsName(TypeItems kind);
// The kind of a name, or false when no kind has it.
bool TypeItemsFromName(std::string_view name, TypeItems& out);

}  // namespace vt
