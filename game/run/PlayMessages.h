// The in-run display's messages: the banner row the run's texts share (parentTextEffect), the row of
// the coin loss and the secret box (containMesBoom), and the templates the runner copies into them.
// Built with the in-run display; the World owns what it builds.
#pragma once

namespace vt {

class GameObject;
class Modules;
class World;

void BuildPlayMessages(World& w, Modules& m, GameObject* play);

}  // namespace vt
