// Where the game keeps its files: an override (--data-dir), else $XDG_DATA_HOME/voltrush,
// else ~/.local/share/voltrush. Stateless helpers; the app resolves once and passes the path on.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vt {

class DataDir {
 public:
  // The directory, not yet created. Empty when there is no override, no usable
  // $XDG_DATA_HOME and no home directory to be found.
  static std::filesystem::path Resolve(std::string_view override = {});

  // Resolve() and create it with its parents. Empty path and a one-line reason in *error
  // (when given) if it cannot be had.
  static std::filesystem::path Create(std::string_view override = {}, std::string* error = nullptr);

  // Create dir and its parents; true when it exists as a directory afterwards.
  static bool Ensure(const std::filesystem::path& dir, std::string* error = nullptr);
};

}  // namespace vt
