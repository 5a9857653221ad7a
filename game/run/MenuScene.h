// Builds the interface of the menu and the run: the main page's menu and in-run canvases, every page
// container with its page, the first-play bonus dialog and the win / lose panel. Called once by the game
// set-up.
#pragma once

namespace vt {

class PageMainGame;
class World;
class Modules;

class MenuScene {
 public:
  MenuScene() = delete;
  // Fills the record's page and panel fields and the main page's references.
  static void Build(World& world, Modules& m, PageMainGame& page);
};

}  // namespace vt
