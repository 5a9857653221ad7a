// What the pop-up effects share: a clip named by content, found in the World's SoundLibrary, and
// a trigger fired on an object's animation controller. Stateless.
#pragma once

#include <string_view>

#include "engine/scene/Registry.h"

namespace vt {

class AudioClip;
class GameObject;
class World;

class EffectSound {
 public:
  // The clip `ref` names (kept in ref once found); null when there is none.
  static const AudioClip* Resolve(const World& world, AssetRef& ref);
  // Fires the trigger on the object's Animator; nothing when either is missing.
  static void Trigger(GameObject* target, std::string_view trigger);
};

}  // namespace vt
