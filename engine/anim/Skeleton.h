// The bones of one figure, found by name under its root once, with their rest poses; samples, blends
// and writes clip poses to them. Owned by the Animator or Animation that drives the figure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/AnimClip.h"
#include "engine/scene/Math.h"

namespace vt {

class GameObject;

class Skeleton {
 public:
  // One track of a clip and the bone it drives.
  struct Channel {
    int track = 0;
    int bone = 0;
  };
  struct Pose {
    std::vector<Quat> rot;
    std::vector<Vec3> pos;
  };

  // Finds every bone the clips name among root's descendants (depth first). A bone found again
  // by the same object keeps the rest pose it had; new ones take their current local pose as rest.
  void Bind(const GameObject& root, const std::vector<const AnimClip*>& clips);
  void Clear();
  int boneCount() const { return int(bones_.size()); }
  bool empty() const { return bones_.empty(); }
  const GameObject* bone(int i) const { return bones_[size_t(i)].object; }

  // The tracks of a clip that drive bound bones.
  std::vector<Channel> ChannelsFor(const AnimClip& clip) const;

  // Sizes a pose for the bones (call at bind, so sampling never allocates).
  void Reserve(Pose& p) const;
  void SetRest(Pose& p) const;
  // Rest pose, then the clip at `time` seconds on the given channels.
  void Sample(const AnimClip& clip, const std::vector<Channel>& channels, float time, Pose& out) const;
  // The bones' current local pose.
  void Capture(Pose& out) const;
  // to = from blended towards to by f (0: from, 1: to).
  static void Blend(const Pose& from, Pose& to, float f);
  // Writes the channels some clip drives; unchanged values are not written, so a frozen figure
  // does not dirty its transforms.
  void Apply(const Pose& p, bool positions) const;

  // True when root's tree is not the one bound: an object was added, removed or moved. Bones
  // are then stale (possibly freed) and must be bound again before use.
  // Cheap while nothing in the world has been created, freed or re-parented since the last look.
  bool Stale(const GameObject& root) const;
  static uint64_t Signature(const GameObject& root);

 private:
  struct Bone {
    std::string name;
    GameObject* object = nullptr;
    int objectId = 0;
    Quat restRot;
    Vec3 restPos;
    bool drivesRot = false;
    bool drivesPos = false;
  };
  int Find(const std::string& name) const;
  std::vector<Bone> bones_;
  uint64_t signature_ = 0;
  mutable uint64_t seenHierarchy_ = 0;
};

}  // namespace vt
