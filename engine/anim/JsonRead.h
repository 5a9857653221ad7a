// Small checks shared by the clip and controller readers: bad JSON gives an error, never a crash.
#pragma once

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

namespace vt::animjson {

using Json = nlohmann::json;

inline bool Fail(std::string* error, std::string msg) {
  if (error) *error = std::move(msg);
  return false;
}

// A number that fits a float and is not NaN or infinite.
inline bool FiniteNumber(const Json& j, float& out) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > 1e30) return false;
  out = float(d);
  return true;
}

}  // namespace vt::animjson
