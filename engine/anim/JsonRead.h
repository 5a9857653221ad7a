// Small checks shared by the clip and controller readers: bad JSON gives an error, never a crash.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/ContentReader.h"

namespace vt::animjson {

using Json = nlohmann::json;

inline bool Fail(std::string* error, std::string msg) {
  if (error) *error = std::move(msg);
  return false;
}

// A number the content reader accepts as a float.
inline bool FiniteNumber(const Json& j, float& out) { return ContentReader::Float(j, out); }

}  // namespace vt::animjson
