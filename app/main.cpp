// The voltrush program: parses the flags, sets up the engine services, runs the frame loop
// and writes the dump. Headless runs step a fixed 1/60 s so they are a pure function of the flags.
#include <cstdio>
#include <memory>
#include <string>

#include "app/Host.h"
#include "engine/app/Options.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Excerpt.h"
#include "engine/platform/HeapSettings.h"

int main(int argc, char** argv) {
  vt::HeapSettings::Apply();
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
  if (!opt.replayPath.empty()) {
    // Refused before anything starts: a replay that cannot be read, or that another content recorded.
    auto replay = std::make_shared<vt::Replay>();
    std::string err;
    const std::string shown = vt::Excerpt(opt.replayPath, 80);
    if (!vt::ReadReplay(opt.replayPath, *replay, err)) {
      std::fprintf(stderr, "voltrush: --replay %s %s\n", shown.c_str(), err.c_str());
      return 2;
    }
    const std::string contentDir = opt.contentDir.empty() ? std::string(VT_CONTENT_DIR) : opt.contentDir;
    const std::string here = vt::ContentFingerprint(contentDir);
    if (here != replay->contentVersion) {
      std::fprintf(
          stderr, "voltrush: --replay %s was recorded on other game content (version %s; this game has %s)\n",
          shown.c_str(), replay->contentVersion.c_str(), here.empty() ? "none" : here.c_str());
      return 2;
    }
    if (replay->frames.empty()) {
      std::fprintf(stderr, "voltrush: --replay %s holds no frames\n", shown.c_str());
      return 2;
    }
    vt::UseReplay(opt, std::move(replay));
  }
  return vt::RunGame(opt);
}
