#include "engine/platform/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/platform/Excerpt.h"

namespace vt {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolder = "voltrush";

std::string HomeDir() {
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
  // No usable $HOME (a service or a stripped environment): ask the password database.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buf(size > 0 ? size_t(size) : 16384);
  passwd pw{};
  passwd* result = nullptr;
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_dir &&
      result->pw_dir[0] == '/')
    return result->pw_dir;
  return {};
}

}  // namespace

fs::path DataDir::Resolve(std::string_view override) {
  if (!override.empty()) return fs::path(override);
  // A relative $XDG_DATA_HOME is invalid by the base-directory rules and is ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return fs::path(xdg) / kAppFolder;
  std::string home = HomeDir();
  if (home.empty()) return {};
  return fs::path(home) / ".local" / "share" / kAppFolder;
}

bool DataDir::Ensure(const fs::path& dir, std::string* error) {
  if (dir.empty()) {
    if (error) *error = "no data directory";
    return false;
  }
  // Only the error-code forms: a symlink loop or an overlong name must be a message, not an abort.
  std::error_code ec, statEc;
  fs::create_directories(dir, ec);
  if (fs::is_directory(dir, statEc)) return true;
  if (!ec) ec = statEc;
  if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
  if (error) *error = "cannot create data directory " + Excerpt(dir.native(), 80) + ": " + ec.message();
  return false;
}

fs::path DataDir::Create(std::string_view override, std::string* error) {
  fs::path dir = Resolve(override);
  if (dir.empty()) {
    if (error) *error = "no data directory: set XDG_DATA_HOME or HOME, or pass --data-dir";
    return {};
  }
  if (!Ensure(dir, error)) return {};
  return dir;
}

}  // namespace vt
