/*
 * Chains clips by polling: OnEnable starts the first entry, and Update starts the next one
 * whenever the player has gone idle. Nothing runs unless running_ is set, which needs an active
 * run, a player and a non-empty listIndex.
 */
#include "game/vehicles/RunAnimationWings.h"

#include "engine/anim/Animation.h"
#include "engine/scene/GameObject.h"

namespace vt {

void RunAnimationWings::OnEnable() {
  // A menu or shop preview of the jetpack holds still.
  const GameObject* run = session_(*this).modules.containMainGame;
  if (!run || !run->activeInHierarchy() || listIndex.empty()) return;
  player_ = GetComponent<Animation>();
  running_ = player_ != nullptr;
  PlayAt(0);
}

void RunAnimationWings::OnDisable() {
  if (running_ && player_) player_->Stop();
  running_ = false;
  position_ = 0;
}

void RunAnimationWings::PlayAt(int position) {
  position_ = position;
  if (!running_) return;
  int clip = listIndex[size_t(position)];
  // An index outside listAnimations starts nothing, so a later Update finds the player idle and
  // moves on.
  if (clip < 0 || size_t(clip) >= listAnimations.size()) return;
  player_->speed = speedAni;
  player_->Play(listAnimations[size_t(clip)]);
}

void RunAnimationWings::Update() {
  if (!running_ || player_->isPlaying()) return;
  PlayAt(position_ + 1 >= int(listIndex.size()) ? 0 : position_ + 1);
}

VT_REGISTER_COMPONENT(RunAnimationWings)

}  // namespace vt
