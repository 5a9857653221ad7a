// Builds the task list's pages in the game scene: the task-list dialog and its menu button, the
// in-run pop-ups, and the bonus panel every reward shows in. Called once by the menu's builder.
#pragma once

namespace vt {

class GameObject;
class World;
class Modules;

class TaskPages {
 public:
  TaskPages() = delete;
  // menu: the menu's canvas (the button goes there); runUi: the run's display (the pop-ups go there).
  static void Build(World& w, Modules& m, GameObject* menu, GameObject* runUi);
};

}  // namespace vt
