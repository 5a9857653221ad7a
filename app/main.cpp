// The voltrush program: parses the flags, sets up the engine services, runs the frame loop
// and writes the dump. Headless runs step a fixed 1/60 s so they are a pure function of the flags.
#include <cstdio>

#include "app/Host.h"
#include "engine/app/Options.h"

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
  return vt::RunGame(opt);
}
