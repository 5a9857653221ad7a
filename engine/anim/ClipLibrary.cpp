/*
 * Keeps parsed clips and controllers in two maps of shared, read-only objects, filled from code or
 * from JSON files. LoadFolder runs LoadFile on each listed file; LoadFile reads the text, picks
 * the parser by the top-level key and stores the result through AddClip or AddController. Whoever
 * holds a found pointer keeps its data alive even after the entry is replaced.
 */
#include "engine/anim/ClipLibrary.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/content/ContentFile.h"
#include "engine/content/ContentReader.h"

namespace vt {

void ClipLibrary::AddClip(AnimClip clip) {
  // The key is copied first, since the next line moves the clip and its name away.
  std::string key = clip.name;
  clips_[key] = std::make_shared<const AnimClip>(std::move(clip));
}

bool ClipLibrary::AddController(AnimatorController controller, std::string* error) {
  // A controller that cannot be finalized is not stored, so an entry already held under its name
  // stays.
  if (!controller.finalized && !controller.Finalize(error)) return false;
  std::string key = controller.name;
  controllers_[key] = std::make_shared<const AnimatorController>(std::move(controller));
  return true;
}

std::shared_ptr<const AnimClip> ClipLibrary::FindClip(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

std::shared_ptr<const AnimatorController> ClipLibrary::FindController(std::string_view name) const {
  auto it = controllers_.find(name);
  return it == controllers_.end() ? nullptr : it->second;
}

bool ClipLibrary::LoadFile(const std::string& path, ContentError* error) {
  ContentError err{path, "", "", "", 0};
  auto fail = [&](std::string what) {
    err.what = std::move(what);
    if (error) *error = std::move(err);
    return false;
  };
  nlohmann::json top;
  std::string text;
  if (!ContentFile::Read(path, text, &err.what)) return fail(err.what);
  if (!ContentReader::Parse(text, top, err)) return fail(err.what);
  std::string stem = std::filesystem::path(path).filename().string();
  stem = stem.substr(0, stem.find('.'));

  // Only the top level decides the kind; the parsers check the rest.
  bool isController = top.is_object() && top.contains("states");
  std::string why;
  // A second file of a taken name is refused: which of the two a state plays would hang on the order.
  if (isController) {
    // The whole text is parsed a second time here; top served only to pick the kind.
    auto c = AnimatorController::FromJson(text, &why);
    if (c && c->name.empty()) c->name = stem;
    if (c && FindController(c->name)) return fail("a controller named " + c->name + " is loaded already");
    if (c && AddController(std::move(*c), &why)) return true;
  } else {
    auto clip = AnimClip::FromJson(text, &why);
    if (clip) {
      if (clip->name.empty()) clip->name = stem;
      if (FindClip(clip->name)) return fail("a clip named " + clip->name + " is loaded already");
      AddClip(std::move(*clip));
      return true;
    }
  }
  return fail(why);
}

int ClipLibrary::LoadFolder(const std::string& dir, std::vector<ContentError>* errors) {
  std::vector<ContentError> found;
  int loaded = 0;
  for (const std::filesystem::path& f : ContentFile::List(dir, ".json", false, found)) {
    ContentError why;
    if (LoadFile(f.string(), &why)) {
      ++loaded;
    } else {
      found.push_back(std::move(why));
    }
  }
  // Listing problems come first, then one entry for each file refused; what the caller's list
  // already held stays.
  if (errors) errors->insert(errors->end(), found.begin(), found.end());
  return loaded;
}

}  // namespace vt
