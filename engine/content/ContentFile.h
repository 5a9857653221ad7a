// Whole content files and folders of them, read the one safe way: regular files only, under a size
// cap, never blocking on a pipe or a device. Stateless; every loader reads its files through it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentError.h"

namespace vt {

class ContentFile {
 public:
  ContentFile() = delete;

  // Far above any file the game ships, far below what would hurt.
  static constexpr std::uintmax_t kMaxTextBytes = 8u << 20;
  static constexpr std::uintmax_t kMaxSoundBytes = 64u << 20;

  // The whole file into out. False with what is wrong in *why: not there, not a regular file (a
  // folder, a pipe, a device, also behind a link), larger than cap, or unreadable.
  static bool Read(const std::filesystem::path& path, std::string& out, std::string* why,
                   std::uintmax_t cap = kMaxTextBytes);

  // The files under dir whose extension is ext (any case), sorted by their path relative to dir so
  // the order is the same on every machine. Entries with that extension that are not regular files,
  // and a dir that cannot be listed, are reported into errors and left out.
  static std::vector<std::filesystem::path> List(const std::filesystem::path& dir, std::string_view ext,
                                                 bool recursive, std::vector<ContentError>& errors);
};

}  // namespace vt
