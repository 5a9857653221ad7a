/*
 * Runs an AnimatorController as a state machine and poses the bones from the current state,
 * blended with the previous one during a fade. Binding happens on first use: the setters clear
 * bound_, and the next call that needs the controller loads it, resolves the clips and starts the
 * default state. Update keeps a fixed order: advance time, fire events, end the fade, test
 * transitions, pose. Each new state or reset raises serial_, which is how Update notices that an
 * event's handler changed playback under it.
 */
#include "engine/anim/Animator.h"

#include <cmath>
#include <cstdio>

#include "engine/anim/ClipLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace vt {

VT_REGISTER_COMPONENT(Animator)

using Ctrl = AnimatorController;

// Takes the settings and the sources of the controller but no playback: the copy has other bones,
// so it binds and starts on its own.
Animator::Animator(const Animator& o)
    : Behaviour<Animator>(o),
      controller(o.controller),
      controllerJson(o.controllerJson),
      applyRootOffsets(o.applyRootOffsets),
      keepStateOnDisable(o.keepStateOnDisable),
      speed_(o.speed_),
      given_(o.given_),
      library_(o.library_) {}

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
  given_ = std::move(c);
  bound_ = false;
}

void Animator::SetLibrary(const ClipLibrary* library) {
  library_ = library;
  bound_ = false;
}

const AnimatorController* Animator::GetController() const {
  EnsureBound();
  return ctrl_.get();
}

void Animator::Rebind() { Bind(); }

// Sources are tried in order: a controller given by code, a library one by name, then inline JSON.
// A later source is not a fallback for an earlier one that fails; the error is printed and the
// Animator runs without a controller.
void Animator::Bind() {
  bound_ = true;
  ctrl_.reset();
  states_.clear();
  params_.clear();
  const ClipLibrary* lib = library_ ? library_ : world().Find<ClipLibrary>();
  const std::string& who = gameObject().name();
  std::string error;
  if (given_) {
    if (given_->finalized) {
      ctrl_ = given_;
    } else {
      auto copy = std::make_shared<AnimatorController>(*given_);
      if (copy->Finalize(&error)) ctrl_ = std::move(copy);
    }
  } else if (!controller.empty()) {
    if (lib) ctrl_ = lib->FindController(controller.name);
    if (!ctrl_) error = "no controller named " + controller.name + " in the clip library";
  } else if (!controllerJson.empty()) {
    if (auto c = AnimatorController::FromJson(controllerJson, &error))
      ctrl_ = std::make_shared<const AnimatorController>(std::move(*c));
  }
  if (!error.empty()) std::fprintf(stderr, "Animator on %s: %s\n", who.c_str(), error.c_str());
  if (!ctrl_) {
    skeleton_.Clear();
    ResetPlayback();
    return;
  }

  states_.resize(ctrl_->states.size());
  hasClips_ = false;
  for (size_t i = 0; i < states_.size(); ++i) {
    const Ctrl::State& s = ctrl_->states[i];
    StateRuntime& r = states_[i];
    if (lib) r.clip = lib->FindClip(s.clip.empty() ? s.name : s.clip);
    // The state's own length and loop flag win over the clip's; without either, the length is 1
    // second. SamplePose then stretches the clip over that length.
    r.length = s.length ? *s.length : (r.clip ? r.clip->length : 1.0f);
    r.loop = s.loop ? *s.loop : (r.clip && r.clip->loop);
    hasClips_ = hasClips_ || r.clip;
  }
  BindBones();
  ResetPlayback();
}

void Animator::BindBones() {
  std::vector<const AnimClip*> clips;
  for (const StateRuntime& r : states_) clips.push_back(r.clip.get());
  skeleton_.Bind(gameObject(), clips);
  for (StateRuntime& r : states_)
    r.channels = r.clip ? skeleton_.ChannelsFor(*r.clip) : std::vector<Skeleton::Channel>{};
  skeleton_.Reserve(pose_);
  skeleton_.Reserve(fadePose_);
  if (fadeFromSnapshot_) fading_ = false;  // the snapshot belonged to the old bones
}

void Animator::ResetPlayback() {
  params_.clear();
  if (ctrl_)
    for (const Ctrl::Parameter& p : ctrl_->parameters) params_.push_back(p.defaultValue);
  fading_ = false;
  fadeFromSnapshot_ = false;
  src_ = {};
  cur_ = {};
  ++serial_;
  if (ctrl_ && ctrl_->defaultIndex >= 0) {
    cur_.state = ctrl_->defaultIndex;
    cur_.fresh = true;
  }
}

void Animator::setSpeed(float s) {
  if (std::isfinite(s)) speed_ = s;
}

bool Animator::Play(std::string_view state, float normalizedTime) {
  return CrossFade(state, 0, normalizedTime);
}

bool Animator::CrossFade(std::string_view state, float duration, float normalizedTime) {
  EnsureBound();
  int i = ctrl_ ? ctrl_->FindState(state) : -1;
  if (i < 0) {
    if (!warnedState_)
      std::fprintf(stderr, "Animator on %s: no state %.*s\n", gameObject().name().c_str(), int(state.size()),
                   state.data());
    warnedState_ = true;
    return false;
  }
  if (!std::isfinite(normalizedTime) || normalizedTime < 0) normalizedTime = 0;
  if (!std::isfinite(duration)) duration = 0;
  StartState(i, normalizedTime, duration);
  // The step of the frame it was asked in does not count, whether it came before or after ours.
  startFrame_ = world().clock().frameCount;
  return true;
}

void Animator::StartState(int state, float normalizedTime, float duration) {
  ++serial_;
  if (duration > 0 && cur_.state >= 0) {
    // A fade already under way has no single source state, so the bones' present pose is captured
    // and the new fade starts from that still picture. The old states no longer advance or fire
    // events.
    if (fading_) {
      skeleton_.Capture(fadePose_);
      fadeFromSnapshot_ = true;
    } else {
      src_ = cur_;
      // Makes the source's next event window exclude its starting point, which keeps an event
      // there from firing a second time.
      src_.fresh = false;
      fadeFromSnapshot_ = false;
    }
    fading_ = true;
    fadeElapsed_ = 0;
    fadeDuration_ = duration;
  } else {
    fading_ = false;
  }
  // Time and its previous value start equal; fresh makes that empty window include its one point,
  // so an event at the entry time still fires.
  cur_ = {state, normalizedTime, normalizedTime, true};
}

int Animator::ParamIndex(std::string_view name, Ctrl::ParamType type) const {
  EnsureBound();
  if (!ctrl_) return -1;
  int i = ctrl_->FindParameter(name);
  return i >= 0 && ctrl_->parameters[size_t(i)].type == type ? i : -1;
}

bool Animator::SetTrigger(std::string_view name) {
  int i = ParamIndex(name, Ctrl::ParamType::Trigger);
  if (i >= 0) params_[size_t(i)] = 1;
  return i >= 0;
}

bool Animator::ResetTrigger(std::string_view name) {
  int i = ParamIndex(name, Ctrl::ParamType::Trigger);
  if (i >= 0) params_[size_t(i)] = 0;
  return i >= 0;
}

bool Animator::SetBool(std::string_view name, bool value) {
  int i = ParamIndex(name, Ctrl::ParamType::Bool);
  if (i >= 0) params_[size_t(i)] = value ? 1.0f : 0.0f;
  return i >= 0;
}

bool Animator::GetBool(std::string_view name) const {
  int i = ParamIndex(name, Ctrl::ParamType::Bool);
  return i >= 0 && params_[size_t(i)] != 0;
}

bool Animator::SetFloat(std::string_view name, float value) {
  int i = ParamIndex(name, Ctrl::ParamType::Float);
  if (i >= 0 && std::isfinite(value)) params_[size_t(i)] = value;
  return i >= 0;
}

float Animator::GetFloat(std::string_view name) const {
  int i = ParamIndex(name, Ctrl::ParamType::Float);
  return i >= 0 ? params_[size_t(i)] : 0.0f;
}

bool Animator::HasParameter(std::string_view name) const {
  EnsureBound();
  return ctrl_ && ctrl_->FindParameter(name) >= 0;
}

std::string_view Animator::GetCurrentStateName() const {
  EnsureBound();
  if (!ctrl_ || cur_.state < 0) return {};
  return ctrl_->states[size_t(cur_.state)].name;
}

bool Animator::IsName(std::string_view state) const {
  EnsureBound();
  return ctrl_ && cur_.state >= 0 && ctrl_->states[size_t(cur_.state)].name == state;
}

bool Animator::HasState(std::string_view state) const {
  EnsureBound();
  return ctrl_ && ctrl_->FindState(state) >= 0;
}

float Animator::GetNormalizedTime() const {
  EnsureBound();
  return float(cur_.time);
}

float Animator::GetCurrentStateLength() const {
  EnsureBound();
  return cur_.state >= 0 ? states_[size_t(cur_.state)].length : 0.0f;
}

bool Animator::IsFinished() const {
  EnsureBound();
  return cur_.state >= 0 && !fading_ && !states_[size_t(cur_.state)].loop && cur_.time >= 1.0;
}

bool Animator::IsInTransition() const {
  EnsureBound();
  return fading_;
}

// Searches from the end, so the last state that uses the clip decides; the answer is that state's
// length, which may differ from the clip's own.
float Animator::GetClipLength(std::string_view clip) const {
  EnsureBound();
  if (!ctrl_) return 0;
  for (size_t i = states_.size(); i-- > 0;) {
    const Ctrl::State& s = ctrl_->states[i];
    if ((s.clip.empty() ? s.name : s.clip) == clip) return states_[i].length;
  }
  return 0;
}

void Animator::OnEnable() {
  if (resetOnEnable_ && bound_) ResetPlayback();
  resetOnEnable_ = false;
}

void Animator::OnDisable() { resetOnEnable_ = !keepStateOnDisable; }

void Animator::Advance(Playhead& p, float dt) const {
  p.prev = p.time;
  if (p.state < 0) return;
  const StateRuntime& r = states_[size_t(p.state)];
  // Time counts passes of the state, not seconds: 0.1 s at speed 2 in a state of 0.5 s adds 0.4.
  // The floor on length prevents a division by zero.
  double step = double(dt) * ctrl_->states[size_t(p.state)].speed / std::max(r.length, 1e-4f);
  // Played backwards a state stops at its start.
  p.time = std::max(0.0, p.time + step);
}

// Calls the methods of the events between the last time and the present one on each component that
// is not destroyed. Returns false as soon as a handler changes the state, resets playback or
// disables the Animator, because the playhead and the remaining events no longer apply.
bool Animator::FireEvents(Playhead& p, uint32_t serial) {
  bool inclusive = p.fresh;
  p.fresh = false;
  if (p.state < 0) return true;
  const Ctrl::State& s = ctrl_->states[size_t(p.state)];
  if (s.events.empty()) return true;
  double lo = p.prev, hi = p.time;
  if (hi < lo || (hi == lo && !inclusive)) return true;
  bool loop = states_[size_t(p.state)].loop;
  GameObject& g = gameObject();
  for (const Ctrl::Event& e : s.events) {
    int count;
    if (loop) {
      // Passes k whose point k + e lies in (lo, hi], or [lo, hi] right after entering.
      double kMin = inclusive ? std::ceil(lo - e.time) : std::floor(lo - e.time) + 1;
      double kMax = std::floor(hi - e.time);
      // With lo 0.9, hi 2.3 and an event at 0.2, the passes run from 1 to 2, so it fires twice,
      // for 1.2 and 2.2. Passes below 0 are cut off, and the cap bounds a huge step.
      count = int(std::min<double>(kMax - std::max(kMin, 0.0) + 1, kMaxEventRepeats));
    } else {
      count = (inclusive ? lo <= e.time : lo < e.time) && e.time <= hi ? 1 : 0;
    }
    for (int n = 0; n < count; ++n) {
      // Index loop: a called method may add components.
      for (size_t i = 0; i < g.components().size(); ++i) {
        Component* c = g.components()[i].get();
        if (!c->destroyed()) c->CallMethod(e.method);
        if (serial != serial_ || !isActiveAndEnabled()) return false;
      }
    }
  }
  return true;
}

bool Animator::ExitTimeReached(float exitTime) const {
  // An exit at 0.75 with time going from 1.7 to 1.8 compares floor(1.05) with floor(0.95) and
  // holds for that frame only. Exit times of 1 or more count whole passes and stay reached.
  if (states_[size_t(cur_.state)].loop && exitTime < 1) {
    // Each loop offers the exit once, as its time passes it.
    return std::floor(cur_.time - exitTime) > std::floor(cur_.prev - exitTime);
  }
  return cur_.time >= exitTime;
}

bool Animator::TransitionHolds(const Ctrl::Transition& t) const {
  // An any-state transition (fromIndex below 0) into the current state would restart it whenever
  // its conditions hold, so it needs toSelf.
  if (t.fromIndex < 0 && t.toIndex == cur_.state && !t.toSelf) return false;
  if (t.exitTime >= 0 && !ExitTimeReached(t.exitTime)) return false;
  for (const Ctrl::Condition& c : t.conditions) {
    float v = params_[size_t(c.paramIndex)];
    bool ok = false;
    switch (c.test) {
      case Ctrl::Test::Trigger:
      case Ctrl::Test::IsTrue:
        ok = v != 0;
        break;
      case Ctrl::Test::IsFalse:
        ok = v == 0;
        break;
      case Ctrl::Test::Greater:
        ok = v > c.threshold;
        break;
      case Ctrl::Test::Less:
        ok = v < c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::TakeTransition(const Ctrl::Transition& t) {
  // Triggers are used up only by the transition taken, so one that fails another condition leaves
  // them set.
  for (const Ctrl::Condition& c : t.conditions)
    if (c.test == Ctrl::Test::Trigger) params_[size_t(c.paramIndex)] = 0;
  StartState(t.toIndex, t.offset, t.duration);
}

// The first transition that holds wins, any-state ones before the state's own, and at most one is
// taken per Update.
void Animator::EvaluateTransitions() {
  const Ctrl& c = *ctrl_;
  for (int i : c.anyTransitions)
    if (TransitionHolds(c.transitions[size_t(i)])) return TakeTransition(c.transitions[size_t(i)]);
  for (int i : c.stateTransitions[size_t(cur_.state)])
    if (TransitionHolds(c.transitions[size_t(i)])) return TakeTransition(c.transitions[size_t(i)]);
}

void Animator::SamplePose(const Playhead& p, Skeleton::Pose& out) const {
  const StateRuntime& r = states_[size_t(p.state)];
  if (!r.clip) return skeleton_.SetRest(out);
  double phase = r.loop ? p.time - std::floor(p.time) : std::min(p.time, 1.0);
  skeleton_.Sample(*r.clip, r.channels, float(phase) * r.clip->length, out);
}

void Animator::ApplyPose() {
  if (!hasClips_) return;
  if (skeleton_.Stale(gameObject())) BindBones();
  if (skeleton_.empty() || cur_.state < 0) return;
  SamplePose(cur_, pose_);
  if (fading_) {
    if (!fadeFromSnapshot_) SamplePose(src_, fadePose_);
    // The result lands in pose_: 0.1 s into a fade of 0.4 s it is a quarter of the way to the new
    // state.
    Skeleton::Blend(fadePose_, pose_, fadeDuration_ > 0 ? fadeElapsed_ / fadeDuration_ : 1.0f);
  }
  skeleton_.Apply(pose_, applyRootOffsets);
}

void Animator::Update() {
  EnsureBound();
  if (!ctrl_ || cur_.state < 0) return;
  std::shared_ptr<const AnimatorController> hold = ctrl_;  // an event may swap the controller
  const Clock& k = world().clock();
  float dt = startFrame_ == k.frameCount ? 0.0f : k.deltaTime * speed_;
  uint32_t serial = serial_;

  Advance(cur_, dt);
  if (fading_) {
    if (!fadeFromSnapshot_) Advance(src_, dt);
    // Fade time includes the Animator's speed, so at speed 2 a 0.3 s fade takes 0.15 s.
    fadeElapsed_ += std::fabs(dt);
  }
  bool same = FireEvents(cur_, serial);
  if (same && fading_ && !fadeFromSnapshot_) same = FireEvents(src_, serial);
  // A handler changed playback, so this frame only shows what is current now; transitions wait for
  // the next Update. The checks cover a handler that unbound the controller or disabled the
  // Animator.
  if (!same) {
    if (bound_ && ctrl_ && cur_.state >= 0 && isActiveAndEnabled()) ApplyPose();
    return;
  }
  if (fading_ && fadeElapsed_ >= fadeDuration_) fading_ = false;
  // No transition is tested during a fade, so a trigger set then waits for its end.
  if (!fading_) EvaluateTransitions();
  ApplyPose();
}

}  // namespace vt
