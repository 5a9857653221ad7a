// The loaded prefabs: one template object tree per JSON file, known by its root's name.
// Owned by the game's start-up code; the templates themselves belong to the World.
//
// A prefab with bad values is still loaded without them (see PrefabReader) so one typo never
// takes a segment out of the game; every problem is in errors() for the validator to fail on.
// A file that is not a readable regular file, not JSON (or nested past the reader's limit), has no
// root name, or repeats a loaded name is left out.
// Look-ups by name are for loading and spawning code, not the per-frame path: keep the
// template pointer (or a resolved AssetRef) instead.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/PrefabReader.h"

namespace vt {

class GameObject;
class World;

class PrefabLibrary {
 public:
  explicit PrefabLibrary(World& world) : world_(world) {}
  ~PrefabLibrary();
  PrefabLibrary(const PrefabLibrary&) = delete;
  PrefabLibrary& operator=(const PrefabLibrary&) = delete;

  // Loads every *.json under dir, recursively and in path order, then resolves prefab references.
  // Files are named in errors as dir/relative/path. Returns how many prefabs were loaded. The files
  // are read and parsed on a few threads; everything that touches the World stays on the caller's.
  int LoadFolder(const std::filesystem::path& dir);
  // As LoadFolder for each folder in turn, with the same objects and errors in the same order, but
  // the files of later folders are parsed while the earlier ones are built.
  int LoadFolders(const std::vector<std::filesystem::path>& dirs);
  // Adds one prefab from a file or from text already read (a bundle entry). Prefab references
  // stay unresolved until ResolveReferences, so files may name prefabs that come later.
  bool AddFile(const std::filesystem::path& path, std::string label = {});
  bool AddText(std::string file, std::string_view text);
  // Points every {"prefab": name} AssetRef read so far at its template; reports names not loaded.
  void ResolveReferences();

  GameObject* Get(std::string_view name) const;
  // A scene copy of the template, or nullptr when no prefab has that name.
  GameObject* Instantiate(std::string_view name, GameObject* parent = nullptr);
  // The file a prefab came from, empty when none.
  std::string_view FileOf(std::string_view name) const;
  // Every prefab name, sorted.
  std::vector<std::string> Names() const;
  size_t size() const { return prefabs_.size(); }

  const std::vector<ContentError>& errors() const { return errors_; }

  // Waits until the parsed files of the last load are freed. The game calls it before the menu, so
  // that nothing but the frames runs, and nothing else takes from the heap, during play.
  void FinishFreeing();

 private:
  // Builds and keeps the prefab of one parsed file.
  bool AddParsed(std::string file, const nlohmann::json& doc);
  // Lets the parsed files go on a thread of their own, joined before the next or on destruction.
  template <class Garbage>
  void FreeInBackground(Garbage garbage);

  struct Entry {
    GameObject* root = nullptr;
    std::string file;
  };

  World& world_;
  std::map<std::string, Entry, std::less<>> prefabs_;
  std::vector<PrefabReader::PrefabRef> unresolved_;
  std::vector<ContentError> errors_;
  std::thread reaper_;
};

}  // namespace vt
