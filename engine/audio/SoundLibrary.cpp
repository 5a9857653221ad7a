#include "engine/audio/SoundLibrary.h"

#include <algorithm>
#include <filesystem>

namespace vt {

namespace {
bool IsWav(const std::filesystem::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext == ".wav";
}
}  // namespace

bool SoundLibrary::Add(AudioClip clip, std::string* error) {
  if (clip.name().empty() || clip.empty()) {
    if (error) *error = "sound '" + clip.name() + "' is empty";
    return false;
  }
  if (clips_.count(clip.name())) {
    if (error) *error = "sound '" + clip.name() + "' is loaded already";
    return false;
  }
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

bool SoundLibrary::LoadFile(const std::string& path, std::string* error) {
  AudioClip clip;
  if (!AudioClip::LoadWav(path, clip, error)) return false;
  std::string why;
  if (!Add(std::move(clip), &why)) {
    if (error) *error = path + ": " + why;
    return false;
  }
  return true;
}

int SoundLibrary::LoadFolder(const std::string& dir, std::vector<std::string>* errors) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    if (errors) errors->push_back(dir + ": not a folder");
    return 0;
  }
  std::vector<fs::path> files;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && IsWav(it->path())) files.push_back(it->path());
  if (ec && errors) errors->push_back(dir + ": " + ec.message());
  std::sort(files.begin(), files.end());
  int loaded = 0;
  for (const fs::path& f : files) {
    std::string why;
    if (LoadFile(f.string(), &why)) {
      ++loaded;
    } else if (errors) {
      errors->push_back(why);
    }
  }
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
    return ec ? p.string() : clean.string();
  }
  return {};
}

}  // namespace vt
