#include "engine/app/Options.h"

#include <unistd.h>

#include <charconv>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "engine/platform/ScriptedAdProvider.h"

namespace vt {

std::string UsageText() {
  return "usage: voltrush [flags]\n"
         "  --headless                 no window, no sound, fixed frame time of 1/60 s\n"
         "  --frames N | LABEL+N       run N frames (or N frames after LABEL), then exit 0\n"
         "  --seed N                   seed of the game's random generator\n"
         "  --data-dir DIR             where progress is kept\n"
         "  --content DIR              load prefabs, scenes, clips and the track from DIR\n"
         "  --input \"F:ACTION,...\"     scripted input; ACTION is left, right, up, down, space,\n"
         "                             escape, tap X Y, press X Y, move X Y or release X Y\n"
         "                             (X Y in the 480 x 800 reference frame)\n"
         "  --dump FILE                write the game state as JSON after the last frame\n"
         "  --date YYYY-MM-DDTHH:MM:SS pin the device's local date and time\n"
         "  --lang CODE                the device language, e.g. en, ar, zh-TW\n"
         "  --screenshot FILE          write a PNG of the last frame\n"
         "  --window WxH               window size in pixels\n"
         "  --fullscreen               start full screen (F11 toggles)\n"
         "  --demo                     the engine's demo scene: railway, runner, eleven languages\n"
         "  --fixed-frame              a window too steps 1/60 s a frame, so its pictures repeat\n"
         "  --ads ANSWER               adverts answer scripted: watched, skipped, nofill, never, twice\n"
         "  --play                     press play once the menu shows\n"
         "  --tutorial no|yes          start as a returning player, or force the tutorial run\n"
         "  --help, --version\n";
}

namespace {
bool ParseU64(std::string_view s, uint64_t& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ValidDate(std::string_view d) {
  // YYYY-MM-DDTHH:MM:SS, digits where digits belong.
  if (d.size() != 19) return false;
  for (size_t i = 0; i < d.size(); ++i) {
    char c = d[i];
    bool sep = i == 4 || i == 7 || i == 10 || i == 13 || i == 16;
    if (sep) {
      char want = i == 10 ? 'T' : (i < 10 ? '-' : ':');
      if (c != want) return false;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  auto num = [&](size_t at, size_t n) {
    int v = 0;
    for (size_t i = 0; i < n; ++i) v = v * 10 + (d[at + i] - '0');
    return v;
  };
  int mo = num(5, 2), day = num(8, 2), h = num(11, 2), mi = num(14, 2), s = num(17, 2);
  return mo >= 1 && mo <= 12 && day >= 1 && day <= 31 && h < 24 && mi < 60 && s < 60;
}
}  // namespace

ParseResult ParseOptions(int argc, const char* const* argv, Options& o) {
  auto fail = [](std::string msg) { return ParseResult{false, std::move(msg)}; };
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto value = [&](std::string_view& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    std::string_view v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--fixed-frame") {
      o.fixedFrame = true;
    } else if (a == "--play") {
      o.play = true;
    } else if (a == "--tutorial") {
      if (!value(v) || (v != "no" && v != "yes")) return fail("--tutorial needs no or yes");
      o.tutorial = v;
    } else if (a == "--frames") {
      if (!value(v)) return fail("--frames needs a number");
      FrameSpec f;
      std::string err;
      if (!ParseFrameSpec(v, f, err)) return fail("--frames: " + err);
      o.frames = f;
    } else if (a == "--seed") {
      uint64_t s = 0;
      if (!value(v) || !ParseU64(v, s)) return fail("--seed needs a whole number >= 0");
      o.seed = s;
    } else if (a == "--data-dir") {
      if (!value(v) || v.empty()) return fail("--data-dir needs a directory");
      o.dataDir = v;
    } else if (a == "--content") {
      // A folder the loaders can list and read (through links); anything else stops here.
      std::error_code ec;
      if (!value(v) || v.empty() || !std::filesystem::is_directory(std::string(v), ec) ||
          ::access(std::string(v).c_str(), R_OK | X_OK) != 0)
        return fail("--content needs a readable folder of game content");
      o.contentDir = v;
    } else if (a == "--dump") {
      if (!value(v) || v.empty()) return fail("--dump needs a file name");
      o.dumpPath = v;
    } else if (a == "--screenshot") {
      if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
      o.screenshotPath = v;
    } else if (a == "--date") {
      if (!value(v) || !ValidDate(v)) return fail("--date needs YYYY-MM-DDTHH:MM:SS");
      o.date = v;
    } else if (a == "--lang") {
      if (!value(v) || v.empty() || v.size() > 16) return fail("--lang needs a language code such as en");
      o.lang = v;
    } else if (a == "--window") {
      uint64_t w = 0, h = 0;
      size_t x = 0;
      if (!value(v) || (x = v.find('x')) == std::string_view::npos || !ParseU64(v.substr(0, x), w) ||
          !ParseU64(v.substr(x + 1), h) || w < 64 || h < 64 || w > 16384 || h > 16384)
        return fail("--window needs WxH, e.g. 1280x720");
      o.windowWidth = int(w);
      o.windowHeight = int(h);
    } else if (a == "--ads") {
      if (!value(v) || !ScriptedAdProvider::Parse(v))
        return fail("--ads needs watched, skipped, nofill, never or twice");
      o.ads = v;
    } else if (a == "--input") {
      if (!value(v)) return fail("--input needs FRAME:ACTION,...");
      std::string err;
      std::vector<ScriptedAction> acts;
      if (!ParseScript(v, acts, err)) return fail("--input: " + err);
      o.input.insert(o.input.end(), acts.begin(), acts.end());
    } else {
      return fail("unknown flag \"" + std::string(a) + "\" (see --help)");
    }
  }
  return {};
}

}  // namespace vt
