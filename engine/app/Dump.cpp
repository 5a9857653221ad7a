/*
 * Collects named JSON producers and turns them into one record on request. Build calls each
 * producer at that moment, so whatever it refers to must still be alive, or its key must have been
 * taken out with Remove. Write puts the record in a temporary file and renames that over the
 * target.
 */
#include "engine/app/Dump.h"

#include <cstdio>
#include <fstream>

#include "engine/scene/World.h"

namespace vt {

void Dump::Add(std::string key, std::function<nlohmann::json()> produce) {
  for (auto& e : entries_)
    if (e.first == key) {
      e.second = std::move(produce);
      return;
    }
  entries_.emplace_back(std::move(key), std::move(produce));
}

void Dump::Remove(const std::string& key) {
  std::erase_if(entries_, [&](auto& e) { return e.first == key; });
}

nlohmann::json Dump::Build(const World& world) const {
  nlohmann::json j = nlohmann::json::object();
  j["frame"] = world.clock().frameCount;
  j["time"] = world.clock().time;
  for (auto& [k, f] : entries_) j[k] = f();
  return j;
}

bool Dump::Write(const std::string& path, const World& world) const {
  std::string text = Build(world).dump(2) + "\n";
  std::string tmp = path + ".tmp";
  {
    // This scope closes the file before the rename, and a failed write leaves the old dump as it
    // was.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out || !(out << text) || !out.flush()) {
      std::fprintf(stderr, "voltrush: cannot write the dump to %s\n", path.c_str());
      return false;
    }
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::fprintf(stderr, "voltrush: cannot write the dump to %s\n", path.c_str());
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace vt
