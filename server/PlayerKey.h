// Turns a device id into the key of its player row: an HMAC-SHA256 under the server's secret, so
// the stored rows never hold the id itself. Owned by the GameServer.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vt::server {

class PlayerKey {
 public:
  static constexpr size_t kMinSecretBytes = 16;

  // Throws std::invalid_argument for a secret shorter than kMinSecretBytes.
  explicit PlayerKey(std::string secret);

  // Lowercase hex of HMAC-SHA256(secret, kind + ":" + id); kind keeps players and like voters apart.
  std::string Of(std::string_view kind, std::string_view id) const;

  // Reads the secret from file (surrounding white space dropped). With create set and no file there,
  // writes a new random secret readable by the owner only. Throws std::runtime_error.
  static std::string LoadSecret(const std::filesystem::path& file, bool create);

 private:
  std::string secret_;
};

}  // namespace vt::server
