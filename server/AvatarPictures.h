// The default avatar pictures that rows without a picture of their own point at, one per character
// code: a small JPEG drawn here from the code, so the server ships no image files. Owned by the
// GameServer; safe across its request threads.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace vt::server {

class AvatarPictures {
 public:
  static constexpr int kSize = 128;

  // The JPEG bytes for a code of 1 to 16 letters, digits, '-' or '_'; null for any other code.
  std::optional<std::string> Jpeg(std::string_view code);

 private:
  std::mutex mutex_;
  std::map<std::string, std::string, std::less<>> made_;
};

}  // namespace vt::server
