/*
 * Turns a content reference into a playable clip and forwards triggers to an Animator, treating
 * whatever is absent as nothing to do.
 */
#include "game/core/EffectSound.h"

#include "engine/anim/Animator.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace vt {

const AudioClip* EffectSound::Resolve(const World& world, AssetRef& ref) {
  if (ref.empty()) return nullptr;
  // A found pointer stays in ref, sparing later calls the search.
  if (!ref.ptr)
    if (const SoundLibrary* sounds = world.Find<SoundLibrary>()) ref.ptr = sounds->Find(ref.name);
  return static_cast<const AudioClip*>(ref.ptr);
}

void EffectSound::Trigger(GameObject* target, std::string_view trigger) {
  if (!target) return;
  if (auto* anim = target->GetComponent<Animator>()) anim->SetTrigger(trigger);
}

}  // namespace vt
