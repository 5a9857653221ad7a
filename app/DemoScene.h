// The engine's demo scene: a lit, fogged, bent railway strip, the runner figure playing its run
// clip, and one line in each of the game's eleven languages. Shown with --demo.
#pragma once

#include <string>

#include "game/setup/GameSetup.h"

namespace vt {

class World;

void BuildDemoScene(World& world, GameContent& content, const std::string& contentDir);

}  // namespace vt
