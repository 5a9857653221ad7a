// The one reader of content JSON: parses a whole file within a nesting limit and reads the values
// every loader shares (numbers in range, colours, vectors, rotations, curves). Stateless.
#pragma once

#include <climits>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/content/ContentError.h"
#include "engine/scene/Math.h"

namespace vt {

struct Curve;

class ContentReader {
 public:
  ContentReader() = delete;

  // Arrays and objects inside each other; the deepest shipped file needs about twenty.
  static constexpr int kMaxDepth = 64;
  // Any number read as a float; larger ones are mistakes and would overflow the maths that uses them.
  static constexpr double kMaxMagnitude = 1e30;

  // Parses a whole file's bytes. On malformed JSON, or nesting deeper than kMaxDepth, returns false
  // with err.what (and err.line) set; err.file is left as the caller set it.
  static bool Parse(std::string_view text, nlohmann::json& out, ContentError& err);

  // "null", "a switch", the number itself, "a text", "a list of 3", "an object": for messages.
  static std::string Describe(const nlohmann::json& v);

  // A finite number within [lo, hi] (and within kMaxMagnitude).
  static bool Float(const nlohmann::json& v, float& out, double lo = -kMaxMagnitude,
                    double hi = kMaxMagnitude);
  // Exactly n floats in a list.
  static bool Floats(const nlohmann::json& v, float* out, size_t n);
  // A whole number (written 3 or 3.0) within [lo, hi].
  static bool Int(const nlohmann::json& v, int& out, int64_t lo = INT_MIN, int64_t hi = INT_MAX);
  static bool ReadVec2(const nlohmann::json& v, Vec2& out);
  static bool ReadVec3(const nlohmann::json& v, Vec3& out);
  // [x, y, z] in degrees or {"quat": [x, y, z, w]} (normalised; a zero quaternion is refused).
  static bool Rotation(const nlohmann::json& v, Quat& out);
  // "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] from 0 to 1.
  static bool ReadColor(const nlohmann::json& v, Color& out);
  // The hex digits after '#': 3, 4, 6 or 8 of them ("#rgb" and "#rgba" double each digit).
  static bool HexColor(std::string_view text, Color& out);
  // {"keys": [[time, value, inTangent, outTangent], ...]} or the bare list; [time, value] means flat
  // tangents; times in order. Empty when it reads, else what is wrong.
  static std::string ReadCurve(const nlohmann::json& v, Curve* out);
};

}  // namespace vt
