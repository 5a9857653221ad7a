/*
 * Builds the name-to-clip map that sounds are looked up in. A folder load lists its WAV files,
 * passes each path through the single-file load, and that hands the decoded clip to Add, which
 * alone changes the map. Clips sit behind unique_ptr and are never replaced or removed here, so a
 * pointer from Find stays good as long as the library does.
 */
#include "engine/audio/SoundLibrary.h"

#include <filesystem>

#include "engine/content/ContentFile.h"

namespace vt {

bool SoundLibrary::Add(AudioClip clip, std::string* error) {
  if (clip.name().empty() || clip.empty()) {
    if (error) *error = "sound '" + clip.name() + "' is empty";
    return false;
  }
  if (clips_.count(clip.name())) {
    if (error) *error = "sound '" + clip.name() + "' is loaded already";
    return false;
  }
  // The key is copied before the clip is moved, since the order in which emplace's arguments are
  // evaluated is not fixed.
  std::string key = clip.name();
  clips_.emplace(std::move(key), std::make_unique<AudioClip>(std::move(clip)));
  return true;
}

const AudioClip* SoundLibrary::Find(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second.get();
}

std::vector<std::string> SoundLibrary::names() const {
  std::vector<std::string> out;
  out.reserve(clips_.size());
  for (auto& [name, clip] : clips_) out.push_back(name);
  return out;
}

bool SoundLibrary::LoadFile(const std::string& path, ContentError* error) {
  AudioClip clip;
  std::string why;
  // Decoding and adding share one reason string, and a failed decode never reaches Add.
  if (!AudioClip::LoadWav(path, clip, &why) || !Add(std::move(clip), &why)) {
    // The clip's reasons start with the path; the report names the file once.
    if (why.rfind(path + ": ", 0) == 0) why.erase(0, path.size() + 2);
    if (error) *error = {path, "", "", std::move(why), 0};
    return false;
  }
  return true;
}

int SoundLibrary::LoadFolder(const std::string& dir, std::vector<ContentError>* errors) {
  std::vector<ContentError> found;
  int loaded = 0;
  for (const std::filesystem::path& f : ContentFile::List(dir, ".wav", true, found)) {
    ContentError why;
    if (LoadFile(f.string(), &why)) {
      ++loaded;
    } else {
      found.push_back(std::move(why));
    }
  }
  // Listing problems come first, then load failures in path order, added after whatever the
  // caller's list already holds.
  if (errors) errors->insert(errors->end(), found.begin(), found.end());
  return loaded;
}

std::string SoundLibrary::LocateSoundsDirectory(const std::string& exeDir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> candidates;
  if (!exeDir.empty()) {
    candidates.push_back(fs::path(exeDir) / ".." / "content" / "sounds");
    candidates.push_back(fs::path(exeDir) / "content" / "sounds");
  }
#ifdef VT_SOUNDS_BUILD_DIR
  candidates.push_back(fs::path(VT_SOUNDS_BUILD_DIR));
#endif
  for (const fs::path& p : candidates) {
    if (!fs::is_directory(p, ec)) continue;
    fs::path clean = fs::weakly_canonical(p, ec);
    // If the path cannot be tidied, the folder is still used as it was spelled.
    return ec ? p.string() : clean.string();
  }
  return {};
}

}  // namespace vt
