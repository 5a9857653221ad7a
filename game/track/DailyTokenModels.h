// The models of the day's tokens: the mission entries by token kind and the letter entries of the
// challenge, taken from their content, and the copy a track token shows. Used by ItemInformation.
#pragma once

#include <string_view>

namespace vt {

class GameObject;
class World;
class Modules;

class DailyTokenModels {
 public:
  // Fills the mission and letter lists from the models' template ("Missions" and "Letters", each
  // entry named by its kind or its letter).
  static void Assign(const GameObject& models, Modules& m);
  // The mission entry of the record's token kind, or null when there is none.
  static const GameObject* Mission(const Modules& m, int token);
  // The first letter entry named by the letter, or null.
  static const GameObject* Letter(const Modules& m, std::string_view letter);
  // Shows a copy of the entry under the token's holder and hides the others there. A copy is made
  // the first time the token shows that entry and kept for its later passes, so a run that goes on
  // makes no more objects. Null when the token has no holder.
  static GameObject* Show(World& world, GameObject& holder, const GameObject& entry);
};

}  // namespace vt
