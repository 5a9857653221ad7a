// Every sound clip the game has loaded, by name (a WAV file's name without ".wav"). Owned by the
// app (or a test); it must outlive the AudioService and the World, since voices point at its clips.
// The World carries it as the library its AudioSources resolve clip names in.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/content/ContentError.h"

namespace vt {

class SoundLibrary {
 public:
  // Refused (false) for an empty clip, an empty name or a name that is taken: a clip in use must
  // never be freed under a playing voice.
  bool Add(AudioClip clip, std::string* error = nullptr);
  const AudioClip* Find(std::string_view name) const;
  size_t size() const { return clips_.size(); }
  std::vector<std::string> names() const;

  bool LoadFile(const std::string& path, ContentError* error = nullptr);
  // Every *.wav under dir, sub-folders included, in path order. Returns how many loaded; each
  // file that failed adds its problem to *errors.
  int LoadFolder(const std::string& dir, std::vector<ContentError>* errors = nullptr);

  // Where the generated sounds are: <exeDir>/../content/sounds, then <exeDir>/content/sounds,
  // then the build tree this library was built in. Empty when none exists.
  static std::string LocateSoundsDirectory(const std::string& exeDir);

 private:
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
};

}  // namespace vt
