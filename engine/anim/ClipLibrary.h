// The animation clips and controllers a game has loaded, by name; Animators and Animations find
// their data here when they bind. Owned by the app (or a test); clips are shared, never copied.
// A World carries the library its components use when none was given to them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/ContentError.h"

namespace vt {

class ClipLibrary {
 public:
  // Adding under a name that is taken replaces the old entry for later binds.
  void AddClip(AnimClip clip);
  bool AddController(AnimatorController controller, std::string* error = nullptr);
  std::shared_ptr<const AnimClip> FindClip(std::string_view name) const;
  std::shared_ptr<const AnimatorController> FindController(std::string_view name) const;
  size_t clipCount() const { return clips_.size(); }
  size_t controllerCount() const { return controllers_.size(); }

  // One JSON file: a controller when it has "states", a clip otherwise. Without a "name" the
  // file's name up to its first dot is used ("run.json", "run.clip.json" -> "run"). A name that
  // is taken already refuses the file.
  bool LoadFile(const std::string& path, ContentError* error = nullptr);
  // Every *.json file of a folder (not its sub-folders), in name order. Returns how many loaded;
  // each file that failed adds its problem to *errors.
  int LoadFolder(const std::string& dir, std::vector<ContentError>* errors = nullptr);

 private:
  std::map<std::string, std::shared_ptr<const AnimClip>, std::less<>> clips_;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
};

}  // namespace vt
