// The track's data besides the segment prefabs: the ordered scenes with their sets, codes and looks,
// the generator's tuning and the world objects the track drives. Read from content/scenes; owned by
// the code that loads it (the track set-up and the content validator).
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentError.h"
#include "game/track/TrackSceneLook.h"

namespace vt {

class TrackContent {
 public:
  static constexpr const char* kIndexFile = "Track.json";
  // Far above the shipped track (five scenes of under twenty codes), far below what memory allows.
  static constexpr size_t kMaxScenes = 64;
  static constexpr size_t kMaxCodes = 512;  // of all scenes together

  enum class SceneSet { normal, bonus, temple };
  struct Scene {
    std::string name;
    SceneSet set = SceneSet::normal;
    std::vector<std::string> codes;
    TrackSceneLook look;
    std::string file;
  };

  // Reads dir/Track.json and the scene files it lists. Problems go to errors(); a scene file that
  // cannot be read is left out, so the indices of the others stay as listed. False when the index
  // file itself is missing or unreadable.
  bool Load(const std::filesystem::path& dir);
  // The same from text already read; sceneTexts are the scene files in the index's order.
  bool LoadText(std::string_view indexText,
                const std::vector<std::pair<std::string, std::string>>& sceneTexts);

  std::vector<Scene> scenes;
  // Object descriptions as prefabs write them: the components the main camera gets, and the
  // objects the track places in the world (water fog plane, backdrops, the bend driver).
  nlohmann::json camera;
  nlohmann::json worldObjects;
  std::vector<ContentError> errors;

  std::vector<int> SceneIndices(SceneSet set) const;
  static const char* SetName(SceneSet s);

 private:
  bool ReadIndex(std::string_view text, std::vector<std::string>& names);
  void ReadScene(size_t index, const std::string& file, std::string_view text);
  void ReadSceneFields(size_t index, const std::string& file, std::string_view text);
  void Error(const std::string& file, std::string field, std::string what);
  std::string indexFile_ = kIndexFile;
};

}  // namespace vt
