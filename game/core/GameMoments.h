// Moments the game announces to whoever drives it ("play" when a run starts), so scripted input and
// frame counts can be given as "play+N". Static; the app routes them through SetFrameMarker.
#pragma once

#include <string_view>

namespace vt {

class GameMoments {
 public:
  GameMoments() = delete;
  static constexpr std::string_view kPlay = "play";
  // The labels the game may mark; the app registers them before parsing its flags.
  static void RegisterLabels();
  static void Mark(std::string_view label);
};

}  // namespace vt
