/*
 * Loads the server's secret and hashes ids with it. LoadSecret yields the trimmed text, the
 * constructor refuses it when too short, and Of then only reads it. The same secret and input give
 * the same key after a restart, while a changed secret no longer finds the rows stored under the
 * old one.
 */
#include "server/PlayerKey.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vt::server {
namespace {

std::string Hex(const unsigned char* bytes, size_t size) {
  static const char* kDigits = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  return out;
}

}  // namespace

PlayerKey::PlayerKey(std::string secret) : secret_(std::move(secret)) {
  if (secret_.size() < kMinSecretBytes) throw std::invalid_argument("the hash key is too short");
}

std::string PlayerKey::Of(std::string_view kind, std::string_view id) const {
  std::string message(kind);
  // A kind must hold no colon: kind "a" with id "b:c" and kind "a:b" with id "c" would hash the
  // same text.
  message += ':';
  message += id;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  HMAC(EVP_sha256(), secret_.data(), static_cast<int>(secret_.size()),
       reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &size);
  return Hex(digest, size);
}

std::string PlayerKey::LoadSecret(const std::filesystem::path& file, bool create) {
  std::ifstream in(file, std::ios::binary);
  if (!in && create && !std::filesystem::exists(file)) {
    unsigned char bytes[32];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes for a hash key");
    std::string secret = Hex(bytes, sizeof bytes) + "\n";
    // O_EXCL fails if the file has appeared since the check above, so a secret that another
    // process just wrote is not overwritten.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) throw std::runtime_error("cannot create the hash key file " + file.string());
    bool written = ::write(fd, secret.data(), secret.size()) == static_cast<ssize_t>(secret.size());
    ::close(fd);
    if (!written) throw std::runtime_error("cannot write the hash key file " + file.string());
    in.open(file, std::ios::binary);
  }
  if (!in) throw std::runtime_error("cannot read the hash key file " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  std::string secret = text.str();
  size_t first = secret.find_first_not_of(" \t\r\n");
  size_t last = secret.find_last_not_of(" \t\r\n");
  // White space alone gives an empty secret, which the constructor refuses; "  ab\n" has first 2
  // and last 3 and gives "ab".
  return first == std::string::npos ? std::string() : secret.substr(first, last - first + 1);
}

}  // namespace vt::server
