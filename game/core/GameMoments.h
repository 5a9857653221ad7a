// Moments the game announces to whoever drives it ("play" when a run starts), so scripted input and
// frame counts can be given as "play+N". They go to the World's FrameMoments, when it has one.
#pragma once

#include <array>
#include <string_view>

namespace vt {

class World;

class GameMoments {
 public:
  GameMoments() = delete;
  static constexpr std::string_view kPlay = "play";
  // Every label the game may mark; the app offers them to its flag parser.
  static constexpr std::array<std::string_view, 1> kLabels = {kPlay};
  // Marks `label` on the World's current frame.
  static void Mark(World& world, std::string_view label);
};

}  // namespace vt
