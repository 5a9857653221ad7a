// vt_synth: writes the game's sounds as 16-bit 44.1 kHz WAV files.
//   vt_synth OUT_DIR [NAME...]   every sound (or the named ones) into OUT_DIR
//   vt_synth --list              the names
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/synth/SoundCatalog.h"
#include "tools/synth/WavWriter.h"

using vt::synth::SoundCatalog;

// Returns 0 on success, 1 when the folder or a file can't be written, and 2 for a bad command
// line.
int main(int argc, char** argv) {
  if (argc >= 2 && std::string_view(argv[1]) == "--list") {
    for (const auto& e : SoundCatalog::All()) std::printf("%.*s\n", int(e.name.size()), e.name.data());
    return 0;
  }
  if (argc < 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: vt_synth OUT_DIR [NAME...] | --list\n");
    return 2;
  }
  std::filesystem::path dir = argv[1];
  std::error_code ec;
  // A folder that already exists is not an error here.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "vt_synth: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
    return 1;
  }
  std::vector<const SoundCatalog::Entry*> todo;
  // Names are all looked up before the first render, so a mistyped one stops the run with no sound
  // written. A name given twice is rendered twice.
  for (int i = 2; i < argc; ++i) {
    const SoundCatalog::Entry* e = SoundCatalog::Find(argv[i]);
    if (!e) {
      std::fprintf(stderr, "vt_synth: no sound named '%s' (see --list)\n", argv[i]);
      return 2;
    }
    todo.push_back(e);
  }
  if (todo.empty())
    for (const auto& e : SoundCatalog::All()) todo.push_back(&e);

  // Sounds are made and written one at a time, so a failed write ends the run but leaves the
  // earlier files in place.
  for (const SoundCatalog::Entry* e : todo) {
    vt::synth::SampleBuffer b = e->make();
    std::string path = (dir / (std::string(e->name) + ".wav")).string();
    std::string error;
    if (!vt::synth::WavWriter::Write(path, b, &error)) {
      std::fprintf(stderr, "vt_synth: %s\n", error.c_str());
      return 1;
    }
    // Levels are floored at 1e-9, so silence prints as -180 dBFS instead of minus infinity.
    std::printf("%-8.*s %6.2f s  peak %6.1f dBFS  rms %6.1f dBFS\n", int(e->name.size()), e->name.data(),
                b.seconds(), 20 * std::log10(std::max(b.Peak(), 1e-9f)),
                20 * std::log10(std::max(b.Rms(), 1e-9f)));
  }
  return 0;
}
