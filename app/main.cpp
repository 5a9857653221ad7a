// The voltrush program: parses the flags, sets up the engine services, runs the frame loop
// and writes the dump. Headless runs step a fixed 1/60 s so they are a pure function of the flags.
#include <cstdio>

#include "app/Host.h"
#include "engine/app/Options.h"
#include "engine/platform/DataDir.h"

int main(int argc, char** argv) {
  vt::Options opt;
  vt::RegisterGameFrameLabels();
  vt::ParseResult r = vt::ParseOptions(argc, argv, opt);
  if (!r.ok) {
    std::fprintf(stderr, "voltrush: %s\n", r.error.c_str());
    return 2;
  }
  if (opt.help) {
    std::fputs(vt::UsageText().c_str(), stdout);
    return 0;
  }
  if (opt.version) {
    std::printf("voltrush %s\n", VT_VERSION);
    return 0;
  }
  // A --data-dir the program cannot use is a bad flag like any other: refused before anything starts.
  if (!opt.dataDir.empty()) {
    std::string err;
    if (vt::DataDir::Create(opt.dataDir, &err).empty()) {
      std::fprintf(stderr, "voltrush: --data-dir: %s\n", err.c_str());
      return 2;
    }
  }
  return vt::RunGame(opt);
}
