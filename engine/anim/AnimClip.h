// Keyframed local rotations and offsets of named bones, sampled by the Animator and Animation.
// Plain data; a ClipLibrary owns the loaded clips and hands them out shared.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Math.h"

namespace vt {

struct AnimClip {
  struct RotKey {
    float time = 0;
    Quat value;
  };
  struct PosKey {
    float time = 0;
    Vec3 value;
  };
  // The keys of one bone, sorted by time; either list may be empty.
  struct Track {
    std::string bone;
    std::vector<RotKey> rot;
    std::vector<PosKey> pos;
  };

  std::string name;
  float length = 1;  // seconds, > 0
  bool loop = false;
  std::vector<Track> tracks;

  // Linear between keys (spherical for rotations), held before the first and after the last key.
  static Quat SampleRotation(const Track& t, float time);
  static Vec3 SamplePosition(const Track& t, float time);
  int FindTrack(std::string_view bone) const;

  // {"name": "run", "length": 0.6, "loop": true, "bones": {"Hips": {"pos": [[t, x, y, z], ...],
  //  "rot": [[t, ex, ey, ez], ...]}}}; a rotation key of five numbers is [t, qx, qy, qz, qw].
  // Times are seconds. On failure returns nothing and says why in *error.
  static std::optional<AnimClip> FromJson(std::string_view text, std::string* error = nullptr);
};

}  // namespace vt
