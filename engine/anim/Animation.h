// Legacy clip player component: clips by name with a length and a wrap mode, played or faded
// one into another, posing the bones under its object when the clips carry keys. Owned by its GameObject.
//
// Content fields: `clips` names clips in the ClipLibrary (their length and loop flag), `clip` is
// the one played on start when `playAutomatically`; AddClip adds clips from code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimClip.h"
#include "engine/anim/Skeleton.h"
#include "engine/scene/Component.h"

namespace vt {

class ClipLibrary;

class Animation : public Behaviour<Animation> {
  VT_COMPONENT(Animation)
 public:
  // Default: Loop for a looping library clip, Once otherwise. Once stops at the end and rewinds;
  // ClampForever holds the last pose and keeps playing.
  enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

  std::string clip;
  std::vector<std::string> clips;
  bool playAutomatically = true;
  float speed = 1;  // multiplies every clip's own speed

  static void Reflect(TypeBuilder<Animation>& t) {
    t.field("clip", &Animation::clip)
        .field("clips", &Animation::clips)
        .field("playAutomatically", &Animation::playAutomatically)
        .field("speed", &Animation::speed)
        .method("Play", &Animation::PlayDefault)
        .method("Stop", &Animation::StopAll);
  }

  Animation() = default;
  Animation(const Animation& o);

  void SetLibrary(const ClipLibrary* library);
  // Adds or replaces a clip; keys come from the library when it has a clip of that name.
  bool AddClip(std::string_view name, float length, WrapMode wrap = WrapMode::Once);
  int clipCount() const;

  // Plays from the start and stops every other clip; false for an unknown name.
  bool Play(std::string_view name);
  void PlayDefault();
  // Fades the clip in from its start and the others out over fadeLength seconds.
  bool CrossFade(std::string_view name, float fadeLength = 0.3f);
  void Stop(std::string_view name);
  void Stop();

  bool IsPlaying(std::string_view name) const;
  bool isPlaying() const;
  // Time over length; it keeps counting for Loop and PingPong. 0 for an unknown name.
  float GetNormalizedTime(std::string_view name) const;
  bool SetNormalizedTime(std::string_view name, float t);
  float GetLength(std::string_view name) const;
  bool SetClipSpeed(std::string_view name, float s);
  bool SetWrapMode(std::string_view name, WrapMode w);

  void Start() override;
  void Update() override;

 private:
  struct ClipState {
    std::string name;
    float length = 1;
    WrapMode wrap = WrapMode::Once;
    float speed = 1;
    double time = 0;  // seconds
    float weight = 0;
    float fadeRate = 0;  // weight per second; the clip stops when a fade out reaches 0
    bool playing = false;
    std::shared_ptr<const AnimClip> keys;
    std::vector<Skeleton::Channel> channels;
  };

  Animation& self() const { return const_cast<Animation&>(*this); }
  void EnsureBound() const {
    if (!bound_) self().Bind();
  }
  void StopAll() { Stop(); }
  void Bind();
  void BindBones();
  ClipState* FindClip(std::string_view name) const;
  float KeyTime(const ClipState& c) const;
  void ApplyPose();

  struct Added {
    std::string name;
    float length;
    WrapMode wrap;
  };

  const ClipLibrary* library_ = nullptr;
  std::vector<Added> added_;  // clips from code, kept across binds and copies
  bool bound_ = false;
  int64_t startFrame_ = -1;
  std::vector<ClipState> states_;
  Skeleton skeleton_;
  Skeleton::Pose pose_, scratch_;
};

}  // namespace vt
