// Writes arbitrary bytes as the preferences file and its write-ahead log, opens the store, reads
// it, writes to it and opens it again. Input: a mode byte, then the file; with an odd mode byte,
// a 4-byte little-endian length of the file, the file, and the log after it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/Preferences.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Dir() {
  static const fs::path dir = [] {
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path d = base / ("vt-fuzz-store-" + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

void Write(const fs::path& p, const uint8_t* data, size_t size) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(Dir(), ec)) fs::remove(e.path(), ec);
  fs::path file = Dir() / vt::Preferences::kFileName;
  if (size == 0) return 0;
  bool withLog = data[0] & 1;
  ++data, --size;
  size_t dbSize = size;
  if (withLog && size >= 4) {
    dbSize = size_t(data[0]) | size_t(data[1]) << 8 | size_t(data[2]) << 16 | size_t(data[3]) << 24;
    data += 4, size -= 4;
    if (dbSize > size) dbSize = size;
  }
  Write(file, data, dbSize);
  if (withLog) Write(file.string() + "-wal", data + dbSize, size - dbSize);

  // The store reports damage on stdio's stderr; send that elsewhere, while the fuzzer's own
  // stream (taken at start) and the sanitizers (which write to the descriptor) still report.
  static FILE* quiet = std::fopen("/dev/null", "w");
  if (quiet) stderr = quiet;
  {
    vt::Preferences p;
    p.Open(file);
    p.HasKey("coins");
    p.GetInt("coins");
    p.GetString("name");
    p.SetInt("coins", 5);
    p.SetString("name", "fuzz");
    p.Flush();
  }
  vt::Preferences again;
  again.Open(file);
  again.GetInt("coins");
  return 0;
}
