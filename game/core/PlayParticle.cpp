#include "game/core/PlayParticle.h"

#include "game/core/EffectSound.h"

namespace vt {

void PlayParticle::Play(bool isCoins, bool playAudio) {
  if (playAudio) session_(*this).audio.PlayAudioClipFree(EffectSound::Resolve(world(), audioPlay), isCoins);
  if (!hideObjects) return;
  EffectSound::Trigger(hideObjects, "TriHide");
  // A play while the last is still hiding starts the wait again.
  CancelInvoke("ShowObjects");
  Invoke("ShowObjects", timeParticle);
}

void PlayParticle::ShowObjects() { EffectSound::Trigger(hideObjects, "TriShow"); }

VT_REGISTER_COMPONENT(PlayParticle)

}  // namespace vt
