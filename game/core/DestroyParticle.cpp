/*
 * Start picks and plays the sound, then sends the hide trigger and schedules DestroyNow by name,
 * which is why that method is reflected.
 */
#include "game/core/DestroyParticle.h"

#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/EffectSound.h"

namespace vt {

void DestroyParticle::Start() {
  if (!listSound.empty()) {
    // Index 0 stands when the World has no Random.
    int i = 0;
    if (Random* random = world().Find<Random>()) i = random->Range(0, int(listSound.size()) - 1);
    sound = listSound[size_t(i)];
  }
  GameAudio& audio = session_(*this).audio;
  const AudioClip* clip = EffectSound::Resolve(world(), sound);
  // The null test keeps a missing clip from matching an unset audioEatCoin.
  audio.PlayAudioClipFree(clip, clip && clip == audio.clips.audioEatCoin);
  // Returns before the hide trigger too, so hideObjects is left alone.
  if (timeMore < 0) return;
  // The engine's effects have no particle timeline of their own, so the lifetime is timeMore.
  EffectSound::Trigger(hideObjects, "TriHide");
  Invoke("DestroyNow", timeMore);
}

void DestroyParticle::DestroyNow() { world().Destroy(&gameObject()); }

void DestroyParticle::OnDestroy() { EffectSound::Trigger(hideObjects, "TriShow"); }

VT_REGISTER_COMPONENT(DestroyParticle)

}  // namespace vt
