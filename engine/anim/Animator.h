// Animation controller component: runs an AnimatorController's states, parameters, transitions
// and events, and poses the bones under its object from the states' clips. Owned by its GameObject.
//
// Content fields: `controller` names a controller in the ClipLibrary; without it, `controllerJson`
// holds one inline (AnimatorController::FromJson). `speed` multiplies every state's speed.
// The controller, its clips and the bones are resolved once, on first use; Rebind() starts over.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Skeleton.h"
#include "engine/scene/Component.h"

namespace vt {

class ClipLibrary;

class Animator : public Behaviour<Animator> {
  VT_COMPONENT(Animator)
 public:
  AssetRef controller;
  std::string controllerJson;
  bool applyRootOffsets = true;     // write the clips' "pos" keys, not only rotations
  bool keepStateOnDisable = false;  // otherwise re-enabling returns to the default state and parameters

  static void Reflect(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller)
        .field("controllerJson", &Animator::controllerJson)
        .field("speed", &Animator::speed_)
        .field("applyRootOffsets", &Animator::applyRootOffsets)
        .field("keepStateOnDisable", &Animator::keepStateOnDisable)
        .method("Rebind", &Animator::Rebind);
  }

  Animator() = default;
  // A copy takes the settings, not the play state or the bones of the source.
  Animator(const Animator& o);

  // A controller given by code wins over the content fields.
  void SetController(std::shared_ptr<const AnimatorController> c);
  // The library clips and named controllers come from; default the World's.
  void SetLibrary(const ClipLibrary* library);
  const AnimatorController* GetController() const;
  // Resolves controller, clips and bones again and enters the default state.
  void Rebind();

  // Unknown states leave everything as it was and return false.
  bool Play(std::string_view state, float normalizedTime = 0);
  // Fades from what is playing to `state` over `duration` seconds (scaled by speed).
  bool CrossFade(std::string_view state, float duration, float normalizedTime = 0);

  float speed() const { return speed_; }
  void setSpeed(float s);

  // Parameter setters return false when the controller has no such parameter of that kind.
  bool SetTrigger(std::string_view name);
  bool ResetTrigger(std::string_view name);
  bool SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  bool SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // The state playing now; during a cross-fade, the one faded to. Empty without a controller.
  std::string_view GetCurrentStateName() const;
  bool IsName(std::string_view state) const;
  bool HasState(std::string_view state) const;
  // 0..1 over one play; its integer part counts the plays done. A clip that does not loop holds
  // its last pose at 1 while the count runs on, as callers timing "has it finished" expect.
  float GetNormalizedTime() const;
  // Seconds of one play of the current state at speed 1.
  float GetCurrentStateLength() const;
  // A state that does not loop has reached its end.
  bool IsFinished() const;
  bool IsInTransition() const;
  // Length in seconds of the last state playing that clip; 0 when no state does.
  float GetClipLength(std::string_view clip) const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct StateRuntime {
    std::shared_ptr<const AnimClip> clip;
    std::vector<Skeleton::Channel> channels;
    float length = 1;
    bool loop = false;
  };
  struct Playhead {
    int state = -1;
    double time = 0;     // normalised
    double prev = 0;     // at the start of this frame's step
    bool fresh = false;  // entered since the last step: an event at the start time still fires
  };
  static constexpr int kMaxEventRepeats = 8;  // per event and frame, however many loops a frame spans

  Animator& self() const { return const_cast<Animator&>(*this); }
  void EnsureBound() const {
    if (!bound_) self().Bind();
  }
  void Bind();
  void BindBones();
  void ResetPlayback();
  int ParamIndex(std::string_view name, AnimatorController::ParamType type) const;
  void StartState(int state, float normalizedTime, float duration);
  void Advance(Playhead& p, float dt) const;
  bool FireEvents(Playhead& p, uint32_t serial);
  bool ExitTimeReached(float exitTime) const;
  bool TransitionHolds(const AnimatorController::Transition& t) const;
  void TakeTransition(const AnimatorController::Transition& t);
  void EvaluateTransitions();
  void SamplePose(const Playhead& p, Skeleton::Pose& out) const;
  void ApplyPose();

  float speed_ = 1;
  std::shared_ptr<const AnimatorController> given_;
  const ClipLibrary* library_ = nullptr;

  bool bound_ = false;
  bool hasClips_ = false;
  bool resetOnEnable_ = false;
  bool warnedState_ = false;
  std::shared_ptr<const AnimatorController> ctrl_;
  std::vector<StateRuntime> states_;
  std::vector<float> params_;
  Skeleton skeleton_;
  Skeleton::Pose pose_, fadePose_;
  Playhead cur_, src_;
  bool fading_ = false;
  bool fadeFromSnapshot_ = false;  // a fade interrupted another: fade from the pose it had reached
  float fadeElapsed_ = 0, fadeDuration_ = 0;
  int64_t startFrame_ = -1;
  uint32_t serial_ = 0;  // grows whenever the playing state is replaced
};

}  // namespace vt
