// The --dump record: a JSON object of named game state written after the last frame.
// Modules register what goes in it; "frame" and "time" are always there. Owned by whoever composes
// the World, which carries it as a service.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vt {

class World;

class Dump {
 public:
  // Later registrations of the same key replace earlier ones.
  void Add(std::string key, std::function<nlohmann::json()> produce);
  void Remove(const std::string& key);
  nlohmann::json Build(const World& world) const;
  // Writes the record; false (with a message on stderr) when the file cannot be written.
  bool Write(const std::string& path, const World& world) const;

 private:
  std::vector<std::pair<std::string, std::function<nlohmann::json()>>> entries_;
};

}  // namespace vt
