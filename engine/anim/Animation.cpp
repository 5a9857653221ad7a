/*
 * Keeps a list of named clip states, and each frame moves their times and fade weights, mixes the
 * poses of the playing ones and writes the result to the bones. The list is built on first use:
 * changing the library or the added clips only clears bound_, and the next call through
 * EnsureBound rebuilds it. Play and CrossFade just set times, weights and rates; Update does the
 * moving and retires clips that ended or faded out.
 */
#include "engine/anim/Animation.h"

#include <cmath>

#include "engine/anim/ClipLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace vt {

VT_REGISTER_COMPONENT(Animation)

Animation::Animation(const Animation& o)
    : Behaviour<Animation>(o),
      clip(o.clip),
      clips(o.clips),
      playAutomatically(o.playAutomatically),
      speed(o.speed),
      library_(o.library_),
      added_(o.added_) {}

void Animation::SetLibrary(const ClipLibrary* library) {
  library_ = library;
  bound_ = false;
}

// Rebuilds states_ from scratch, so a rebind leaves nothing playing and drops speeds and wrap
// modes set by name. Content names come first and a repeat of one is ignored; clips added by code
// come last and replace a content clip of the same name.
void Animation::Bind() {
  bound_ = true;
  states_.clear();
  const ClipLibrary* lib = library_ ? library_ : world().Find<ClipLibrary>();
  auto add = [&](const std::string& name, float length, WrapMode wrap, bool fromCode) {
    if (name.empty()) return;
    ClipState* c = FindClip(name);
    if (!c) {
      states_.emplace_back();
      c = &states_.back();
      c->name = name;
    } else if (!fromCode) {
      return;
    }
    c->keys = lib ? lib->FindClip(name) : nullptr;
    // A length from code wins, then the library clip's, then 1 second, so length stays above 0 and
    // can be divided by. AddClip with 0 therefore means the library's length.
    c->length = length > 0 ? length : (c->keys ? c->keys->length : 1.0f);
    c->wrap = wrap != WrapMode::Default ? wrap : (c->keys && c->keys->loop ? WrapMode::Loop : WrapMode::Once);
  };
  for (const std::string& n : clips) add(n, 0, WrapMode::Default, false);
  add(clip, 0, WrapMode::Default, false);
  for (const Added& a : added_) add(a.name, a.length, a.wrap, true);
  BindBones();
}

void Animation::BindBones() {
  std::vector<const AnimClip*> keys;
  for (const ClipState& c : states_) keys.push_back(c.keys.get());
  skeleton_.Bind(gameObject(), keys);
  for (ClipState& c : states_)
    c.channels = c.keys ? skeleton_.ChannelsFor(*c.keys) : std::vector<Skeleton::Channel>{};
  skeleton_.Reserve(pose_);
  skeleton_.Reserve(scratch_);
}

bool Animation::AddClip(std::string_view name, float length, WrapMode wrap) {
  if (name.empty() || !std::isfinite(length) || length < 0) return false;
  bool replaced = false;
  for (Added& a : added_)
    if (a.name == name) {
      a = {std::string(name), length, wrap};
      replaced = true;
    }
  if (!replaced) added_.push_back({std::string(name), length, wrap});
  bound_ = false;
  return true;
}

int Animation::clipCount() const {
  EnsureBound();
  return int(states_.size());
}

// Outside Bind, callers run EnsureBound first. The pointer goes into states_ and is good only
// until the next Bind.
Animation::ClipState* Animation::FindClip(std::string_view name) const {
  for (const ClipState& c : states_)
    if (c.name == name) return const_cast<ClipState*>(&c);
  return nullptr;
}

bool Animation::Play(std::string_view name) {
  EnsureBound();
  ClipState* target = FindClip(name);
  if (!target) return false;
  for (ClipState& c : states_) {
    c.playing = false;
    c.weight = 0;
    c.fadeRate = 0;
  }
  target->playing = true;
  target->time = 0;
  target->weight = 1;
  // Makes an Update still to come in this frame advance by 0, so the first pose shown is the
  // clip's start.
  startFrame_ = world().clock().frameCount;
  return true;
}

void Animation::PlayDefault() {
  if (!clip.empty()) Play(clip);
}

bool Animation::CrossFade(std::string_view name, float fadeLength) {
  EnsureBound();
  ClipState* target = FindClip(name);
  if (!target) return false;
  // The negated test also catches NaN. With nothing playing there is no pose to fade from, so the
  // clip starts at full weight.
  if (!(fadeLength > 0) || !std::isfinite(fadeLength) || !isPlaying()) return Play(name);
  // The rate assumes full weight: with 0.3 s it is about -3.3 per second, so a clip at weight 0.5
  // is gone after 0.15 s.
  for (ClipState& c : states_)
    if (&c != target && c.playing) c.fadeRate = -1.0f / fadeLength;
  // A target that is already playing restarts its time but keeps its weight, so it fades on from
  // where it was.
  if (!target->playing) target->weight = 0;
  target->playing = true;
  target->time = 0;
  target->fadeRate = 1.0f / fadeLength;
  startFrame_ = world().clock().frameCount;
  return true;
}

void Animation::Stop(std::string_view name) {
  EnsureBound();
  if (ClipState* c = FindClip(name)) {
    c->playing = false;
    c->time = 0;
    c->weight = 0;
    c->fadeRate = 0;
  }
}

void Animation::Stop() {
  EnsureBound();
  for (ClipState& c : states_) {
    c.playing = false;
    c.time = 0;
    c.weight = 0;
    c.fadeRate = 0;
  }
}

bool Animation::IsPlaying(std::string_view name) const {
  EnsureBound();
  ClipState* c = FindClip(name);
  return c && c->playing;
}

bool Animation::isPlaying() const {
  EnsureBound();
  for (const ClipState& c : states_)
    if (c.playing) return true;
  return false;
}

float Animation::GetNormalizedTime(std::string_view name) const {
  EnsureBound();
  ClipState* c = FindClip(name);
  return c ? float(c->time / c->length) : 0.0f;
}

bool Animation::SetNormalizedTime(std::string_view name, float t) {
  EnsureBound();
  ClipState* c = FindClip(name);
  if (!c || !std::isfinite(t)) return false;
  c->time = double(t) * c->length;
  return true;
}

float Animation::GetLength(std::string_view name) const {
  EnsureBound();
  ClipState* c = FindClip(name);
  return c ? c->length : 0.0f;
}

bool Animation::SetClipSpeed(std::string_view name, float s) {
  EnsureBound();
  ClipState* c = FindClip(name);
  if (!c || !std::isfinite(s)) return false;
  c->speed = s;
  return true;
}

bool Animation::SetWrapMode(std::string_view name, WrapMode w) {
  EnsureBound();
  ClipState* c = FindClip(name);
  if (!c || w == WrapMode::Default) return false;
  c->wrap = w;
  return true;
}

void Animation::Start() {
  EnsureBound();
  if (playAutomatically && !isPlaying()) PlayDefault();
}

// Maps the running time into the clip. With length 1, Loop turns 2.25 into 0.25 and -0.25 into
// 0.75, and PingPong turns 1.25 into 0.75 on its way back.
float Animation::KeyTime(const ClipState& c) const {
  double len = c.length, t = c.time;
  switch (c.wrap) {
    case WrapMode::Loop:
      t -= std::floor(t / len) * len;
      break;
    case WrapMode::PingPong: {
      t -= std::floor(t / (2 * len)) * 2 * len;
      if (t > len) t = 2 * len - t;
      break;
    }
    default:
      t = std::clamp(t, 0.0, len);
      break;
  }
  // Clip keys span the clip's own length, which may differ from the length set by code.
  return c.keys ? float(t / len) * c.keys->length : float(t);
}

void Animation::ApplyPose() {
  if (skeleton_.Stale(gameObject())) BindBones();
  if (skeleton_.empty()) return;
  float total = 0;
  for (ClipState& c : states_) {
    if (!c.playing || c.weight <= 0) continue;
    if (c.keys) {
      skeleton_.Sample(*c.keys, c.channels, KeyTime(c), scratch_);
    } else {
      skeleton_.SetRest(scratch_);
    }
    total += c.weight;
    if (total == c.weight) {
      std::swap(pose_, scratch_);
    } else {
      // Running weighted average: each clip pulls the mix by its share of the weight so far.
      Skeleton::Blend(pose_, scratch_, c.weight / total);
      // Blend leaves the mix in its second argument, and the swap brings it back to pose_. Weights
      // 0.6, 0.2 and 0.2 give shares 0.2 / 0.8 = 0.25 and then 0.2 / 1, which restores the three
      // weights.
      std::swap(pose_, scratch_);
    }
  }
  if (total > 0) skeleton_.Apply(pose_, true);
}

void Animation::Update() {
  EnsureBound();
  const Clock& k = world().clock();
  float dt = startFrame_ == k.frameCount ? 0.0f : k.deltaTime;
  bool anyKeys = false;
  for (ClipState& c : states_) {
    if (!c.playing) continue;
    anyKeys = anyKeys || c.keys;
    c.time += double(dt) * speed * c.speed;
    if (c.wrap == WrapMode::Once || c.wrap == WrapMode::ClampForever) c.time = std::max(c.time, 0.0);
    if (c.fadeRate != 0) {
      // fabs keeps a fade moving forward when time runs backwards, and fades ignore both speeds. A
      // weight that falls to 0 or below is left for the last loop, and ApplyPose skips it.
      c.weight += c.fadeRate * std::fabs(dt);
      if (c.weight >= 1) {
        c.weight = 1;
        c.fadeRate = 0;
      }
    }
  }
  if (anyKeys) ApplyPose();
  // After the pose, so a clip that ends this frame shows its last key first.
  for (ClipState& c : states_) {
    if (!c.playing) continue;
    bool faded = c.fadeRate < 0 && c.weight <= 0;
    bool ended = c.wrap == WrapMode::Once && c.time >= c.length;
    if (faded || ended) {
      c.playing = false;
      c.time = 0;
      c.weight = 0;
      c.fadeRate = 0;
    }
  }
}

}  // namespace vt
