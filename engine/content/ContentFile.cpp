/*
 * Reads whole files into memory and lists folders by extension, turning each refusal into a phrase
 * for a content writer. Read opens first and then examines the open descriptor, so the checks and
 * the bytes concern the same file. List filters by extension, checks what each entry leads to, and
 * sorts what remains. Neither keeps state between calls; problems go back through the caller's
 * string or error list.
 */
#include "engine/content/ContentFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vt {

namespace {

std::string Size(std::uintmax_t bytes) {
  // Whole mebibytes, rounded down: 8388608 gives "8 MiB", while 1000 gives "1000 bytes".
  return bytes >= (1u << 20) ? std::to_string(bytes >> 20) + " MiB" : std::to_string(bytes) + " bytes";
}

bool Fail(std::string* why, std::string what) {
  if (why) *why = std::move(what);
  return false;
}

std::string KindOf(std::filesystem::file_type t) {
  using T = std::filesystem::file_type;
  switch (t) {
    case T::directory:
      return "a folder";
    case T::fifo:
      return "a pipe";
    case T::character:
    case T::block:
      return "a device";
    case T::socket:
      return "a socket";
    case T::not_found:
      // A name that came from a folder listing yet leads nowhere is a link whose target is
      // missing.
      return "a link to nothing";
    default:
      return "something else";
  }
}

std::string KindOf(mode_t mode) {
  using T = std::filesystem::file_type;
  return KindOf(S_ISDIR(mode)    ? T::directory
                : S_ISFIFO(mode) ? T::fifo
                : S_ISCHR(mode)  ? T::character
                : S_ISBLK(mode)  ? T::block
                : S_ISSOCK(mode) ? T::socket
                                 : T::unknown);
}

bool HasExtension(const std::filesystem::path& p, std::string_view ext) {
  std::string e = p.extension().string();
  // Equal lengths let the loop index both strings. The extension carries its dot, so ".WAV"
  // matches ".wav".
  if (e.size() != ext.size()) return false;
  for (size_t i = 0; i < e.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(e[i])) != std::tolower(static_cast<unsigned char>(ext[i])))
      return false;
  return true;
}

}  // namespace

bool ContentFile::Read(const std::filesystem::path& path, std::string& out, std::string* why,
                       std::uintmax_t cap) {
  out.clear();
  // Non-blocking, so a pipe in the content folder cannot stall the open; it is refused below.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // errno is saved at once, because building the message may change it.
    int err = errno;
    return Fail(why, err == ENOENT ? "no such file" : std::string("cannot open it: ") + std::strerror(err));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    std::string kind = KindOf(st.st_mode);
    ::close(fd);
    return Fail(why, "not a regular file but " + kind);
  }
  // An oversized file is refused before any memory is reserved for it.
  if (std::uintmax_t(st.st_size) > cap) {
    ::close(fd);
    return Fail(why, "larger than the " + Size(cap) + " a content file may be");
  }
  // Read to the end rather than trusting the size: a file may grow while it is read.
  out.reserve(size_t(st.st_size));
  char buf[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    // A signal interrupted the read before any bytes arrived, so it is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      out.clear();
      return Fail(why, std::string("cannot read it: ") + std::strerror(err));
    }
    if (n == 0) break;
    // Checked before appending, so out never grows past cap; a file of exactly cap bytes passes.
    if (out.size() + size_t(n) > cap) {
      ::close(fd);
      out.clear();
      return Fail(why, "larger than the " + Size(cap) + " a content file may be");
    }
    out.append(buf, size_t(n));
  }
  ::close(fd);
  return true;
}

std::vector<std::filesystem::path> ContentFile::List(const std::filesystem::path& dir, std::string_view ext,
                                                     bool recursive, std::vector<ContentError>& errors) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    errors.push_back({dir.generic_string(), "", "", "no such folder", 0});
    return files;
  }
  auto take = [&](const fs::directory_entry& e) {
    if (!HasExtension(e.path(), ext)) return;
    std::error_code sec;
    // A link to a regular file is accepted and kept under the link's own path.
    fs::file_status st = e.status(sec);  // through links
    if (fs::is_regular_file(st)) {
      // A missing target can come with an error code as well, so it is left to the last branch,
      // which names it a link to nothing.
      files.push_back(e.path());
    } else if (sec && st.type() != fs::file_type::not_found) {
      errors.push_back({e.path().generic_string(), "", "", "cannot read it: " + sec.message(), 0});
    } else {
      errors.push_back({e.path().generic_string(), "", "", "not a regular file but " + KindOf(st.type()), 0});
    }
  };
  if (recursive) {
    // The error_code forms keep a failing step from throwing. The walk stops at the first failure,
    // and the files found until then are still returned beside the one error.
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) take(*it);
  } else {
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) take(*it);
  }
  if (ec) errors.push_back({dir.generic_string(), "", "", "cannot list the folder: " + ec.message(), 0});
  // Each file's key once, not once per comparison: path arithmetic is dear.
  std::vector<std::pair<std::string, fs::path>> keyed;
  keyed.reserve(files.size());
  for (fs::path& f : files) {
    // For dir "snd", the file "snd/ui/click.wav" gets the key "ui/click.wav", with forward
    // slashes.
    std::string key = f.lexically_relative(dir).generic_string();
    keyed.emplace_back(std::move(key), std::move(f));
  }
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < keyed.size(); ++i) files[i] = std::move(keyed[i].second);
  return files;
}

}  // namespace vt
