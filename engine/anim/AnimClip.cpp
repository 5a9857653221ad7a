/*
 * Turns JSON text into an AnimClip and reads a bone's rotation or offset out of it at a given
 * time. FromJson parses the text, ParseClip checks the fields and ParseKeys fills each track; the
 * first error ends the load with a message and no clip. Parsing leaves the keys sorted and
 * neighbouring rotations on matching signs, and the sampling functions rely on that order without
 * checking it.
 */
#include "engine/anim/AnimClip.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/JsonRead.h"

namespace vt {

namespace {

using Json = animjson::Json;
using animjson::Fail;
using animjson::FiniteNumber;

// Keys with equal times keep their file order. With two keys at 0.5 the value runs toward the
// first until 0.5 and jumps to the second there, since KeyBefore picks the last key of a tie.
template <class K>
void SortKeys(std::vector<K>& keys) {
  std::stable_sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.time < b.time; });
}

// The index of the last key at or before `time`; keys are sorted.
template <class K>
size_t KeyBefore(const std::vector<K>& keys, float time) {
  auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const K& k) { return t < k.time; });
  // Needs a time at or after the first key, or the subtraction wraps; SampleKeys has returned by
  // then for anything earlier. For keys at 0, 0.5 and 1, time 0.6 gives upper_bound index 2 and so
  // key 1.
  return size_t(it - keys.begin()) - 1;
}

bool ParseKeys(const Json& list, bool rotation, AnimClip::Track& track, const std::string& where,
               std::string* error) {
  if (!list.is_array()) return Fail(error, where + " must be a list of keys");
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& k = list[i];
    std::string at = where + " key " + std::to_string(i);
    size_t n = k.is_array() ? k.size() : 0;
    bool sizeOk = rotation ? (n == 4 || n == 5) : n == 4;
    if (!sizeOk)
      return Fail(error, at + (rotation ? " needs [t, x, y, z] in degrees or [t, qx, qy, qz, qw]"
                                        : " needs [t, x, y, z]"));
    float v[5] = {};
    for (size_t c = 0; c < n; ++c)
      if (!FiniteNumber(k[c], v[c])) return Fail(error, at + " holds something that is not a finite number");
    if (v[0] < 0) return Fail(error, at + " has a negative time");
    if (!rotation) {
      track.pos.push_back({v[0], Vec3{v[1], v[2], v[3]}});
    } else if (n == 4) {
      track.rot.push_back({v[0], Quat::Euler(v[1], v[2], v[3])});
    } else {
      Quat q{v[1], v[2], v[3], v[4]};
      // A quaternion near zero has no direction to normalize, so it is refused first.
      if (Quat::Dot(q, q) < 1e-12f) return Fail(error, at + " is a zero quaternion");
      track.rot.push_back({v[0], q.Normalized()});
    }
  }
  // Sorting comes before the sign pass, which compares each key with its neighbour in time; q and
  // -q are the same rotation, so flipping changes no pose.
  SortKeys(track.rot);
  SortKeys(track.pos);
  // Neighbouring keys on the same hemisphere, so blending between them takes the short way.
  for (size_t i = 1; i < track.rot.size(); ++i) {
    Quat& q = track.rot[i].value;
    if (Quat::Dot(track.rot[i - 1].value, q) < 0) q = {-q.x, -q.y, -q.z, -q.w};
  }
  return true;
}

bool ParseClip(const Json& j, AnimClip& clip, std::string* error) {
  if (!j.is_object()) return Fail(error, "a clip must be a JSON object");
  if (j.contains("name")) {
    if (!j["name"].is_string()) return Fail(error, "clip name must be a text");
    clip.name = j["name"].get<std::string>();
  }
  std::string who = clip.name.empty() ? std::string("clip") : "clip " + clip.name;
  if (!j.contains("length") || !FiniteNumber(j["length"], clip.length) || clip.length <= 0)
    return Fail(error, who + ": length must be a number of seconds above 0");
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) return Fail(error, who + ": loop must be true or false");
    clip.loop = j["loop"].get<bool>();
  }
  // A clip without bones is valid: it still gives players a length and a loop flag.
  if (!j.contains("bones")) return true;
  const Json& bones = j["bones"];
  if (!bones.is_object()) return Fail(error, who + ": bones must map bone names to their keys");
  for (auto it = bones.begin(); it != bones.end(); ++it) {
    std::string where = who + ": bone " + it.key();
    if (it.key().empty()) return Fail(error, who + ": a bone has an empty name");
    const Json& b = it.value();
    if (!b.is_object()) return Fail(error, where + " must be an object with rot and/or pos");
    AnimClip::Track track;
    track.bone = it.key();
    // A misspelt channel fails the load here instead of being left out unnoticed.
    for (auto f = b.begin(); f != b.end(); ++f) {
      if (f.key() != "rot" && f.key() != "pos")
        return Fail(error, where + ": unknown channel " + f.key() + " (rot or pos)");
    }
    if (b.contains("rot") && !ParseKeys(b["rot"], true, track, where + " rot", error)) return false;
    if (b.contains("pos") && !ParseKeys(b["pos"], false, track, where + " pos", error)) return false;
    clip.tracks.push_back(std::move(track));
  }
  return true;
}

}  // namespace

namespace {
// The value between the two keys around `time`, held at both ends.
template <class Keys, class Blend>
auto SampleKeys(const Keys& k, float time, Blend blend) -> decltype(k.front().value) {
  if (k.empty()) return {};
  if (time <= k.front().time) return k.front().value;
  if (time >= k.back().time) return k.back().value;
  // At least two keys exist here and time lies strictly inside them, so key i + 1 exists. Between
  // keys at 0.2 and 0.6, time 0.3 gives f = 0.1 / 0.4 = 0.25.
  size_t i = KeyBefore(k, time);
  float span = k[i + 1].time - k[i].time;
  float f = span > 0 ? (time - k[i].time) / span : 1.0f;
  return blend(k[i].value, k[i + 1].value, f);
}
}  // namespace

Quat AnimClip::SampleRotation(const Track& t, float time) {
  return SampleKeys(t.rot, time, [](Quat a, Quat b, float f) { return Quat::Slerp(a, b, f); });
}

Vec3 AnimClip::SamplePosition(const Track& t, float time) {
  return SampleKeys(t.pos, time, [](Vec3 a, Vec3 b, float f) { return Vec3::Lerp(a, b, f); });
}

int AnimClip::FindTrack(std::string_view bone) const {
  for (size_t i = 0; i < tracks.size(); ++i)
    if (tracks[i].bone == bone) return int(i);
  return -1;
}

std::optional<AnimClip> AnimClip::FromJson(std::string_view text, std::string* error) {
  Json j;
  ContentError bad;
  if (!ContentReader::Parse(text, j, bad)) {
    Fail(error, "clip: " + bad.what);
    return std::nullopt;
  }
  AnimClip clip;
  // Exceptions from the JSON values become an ordinary failure; clip is local, so a half-filled
  // one is never returned.
  try {
    if (!ParseClip(j, clip, error)) return std::nullopt;
  } catch (const std::exception& e) {
    Fail(error, std::string("clip: ") + e.what());
    return std::nullopt;
  }
  return clip;
}

}  // namespace vt
