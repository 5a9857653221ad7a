/*
 * Turns the command line into an Options record and refuses bad input with one line of text.
 * ParseOptions walks the arguments once from left to right, checks values with small helpers and
 * stops at the first fault; only after the walk does it test flags against each other. For a
 * replay, UseReplay comes later, once the file has been read, and overwrites the run's settings
 * with the recorded ones. After a failure the record may be partly filled.
 */
#include "engine/app/Options.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "engine/platform/Device.h"
#include "engine/platform/Excerpt.h"
#include "engine/platform/LocalDateTime.h"
#include "engine/platform/ScriptedAdProvider.h"

namespace vt {

namespace {
// The --input line of the help, its action list wrapped in the second column.
std::string ActionHelp() {
  std::string words =
      "scripted input; ACTION is " + ScriptedActionList() + " (X Y in the 480 x 800 reference frame)";
  std::string out;
  size_t lineStart = 0, start = 0;
  while (start < words.size()) {
    size_t end = std::min(words.find(' ', start), words.size());
    // A line holds at most 70 characters, unless one word alone is longer, counted from lineStart
    // so that the indent is left out. With 60 on the line, a word of 9 still fits (60 + 1 + 9 =
    // 70) and one of 10 goes to the next line.
    if (start > 0 && out.size() - lineStart + 1 + (end - start) > 70) {
      // 29 blanks match the width of the flag column in UsageText.
      out += "\n" + std::string(29, ' ');
      lineStart = out.size();
    } else if (start > 0) {
      out += ' ';
    }
    out.append(words, start, end - start);
    start = end + 1;
  }
  return out + "\n";
}
}  // namespace

std::string UsageText() {
  return "usage: voltrush [flags]\n"
         "  --headless                 no window, no sound, fixed frame time of 1/60 s\n"
         "  --frames N | LABEL+N       run N frames (or N frames after LABEL), then exit 0\n"
         "  --seed N                   seed of the game's random generator\n"
         "  --data-dir DIR             where progress is kept\n"
         "  --content DIR              load prefabs, scenes, clips and the track from DIR\n"
         "  --input \"F:ACTION,...\"     " +
         ActionHelp() +
         "  --dump FILE                write the game state as JSON after the last frame\n"
         "  --date YYYY-MM-DDTHH:MM:SS pin the device's local date and time\n"
         "  --lang CODE                the device language, e.g. en, ar, zh-TW\n"
         "  --screenshot FILE          write a PNG of the last frame\n"
         "  --window WxH               window size in pixels\n"
         "  --fullscreen               start full screen (F11 toggles)\n"
         "  --demo                     the engine's demo scene: railway, runner, eleven languages\n"
         "  --fixed-frame              a window too steps 1/60 s a frame, so its pictures repeat\n"
         "  --ads ANSWER               adverts answer scripted: watched, skipped, nofill, never, twice\n"
         "  --server URL               the game server (http or https); default: one started inside\n"
         "  --play                     press play once the menu shows\n"
         "  --autoplay                 the bot plays the run (autoplay-on / autoplay-off in --input)\n"
         "  --tutorial no|yes          start as a returning player, or force the tutorial run\n"
         "  --record FILE              write a replay of the run (what it reads from outside)\n"
         "  --replay FILE              play a replay back; the run's flags come from the file\n"
         "  --help, --version\n";
}

namespace {
// http:// or https:// and a host, printable and without spaces.
bool ValidServer(std::string_view v) {
  size_t scheme = v.starts_with("http://") ? 7 : v.starts_with("https://") ? 8 : 0;
  if (scheme == 0 || v.size() == scheme || v.size() > 512) return false;
  for (unsigned char c : v)
    if (c <= 0x20 || c >= 0x7F) return false;
  return true;
}

// from_chars takes no sign or leading blank here and reports overflow, and the end pointer must
// reach the last character, so -1, 12x and 18446744073709551616 fail. v is only to be used when
// the result is true.
bool ParseU64(std::string_view s, uint64_t& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool Alpha(std::string_view s, size_t n) {
  if (s.size() != n) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

bool Digits(std::string_view s, size_t n) {
  if (s.size() != n) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// A language the device can report, written as the system or a tag writes it:
// language[-Script][-REGION][.codeset][@modifier], '_' or '-' between the parts.
bool ValidLanguage(std::string_view v) {
  // zh-Hant_TW.UTF-8@x splits into the tag zh-Hant_TW, the codeset UTF-8 and the modifier x. The
  // codeset is cut off rest first, so at the modifier test rest is empty or starts with '@'.
  std::string_view tag = v.substr(0, v.find_first_of(".@"));
  std::string_view rest = v.substr(tag.size());
  if (!rest.empty() && rest[0] == '.') {
    size_t at = rest.find('@');
    std::string_view codeset = rest.substr(1, at == std::string_view::npos ? std::string_view::npos : at - 1);
    if (codeset.empty() || codeset.size() > 16) return false;
    for (char c : codeset)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    rest = at == std::string_view::npos ? std::string_view{} : rest.substr(at);
  }
  if (!rest.empty()) {
    std::string_view modifier = rest.substr(1);
    if (modifier.empty() || modifier.size() > 16) return false;
    for (char c : modifier)
      if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  // The tag: a language, at most one script, at most one region, in that order.
  size_t sep = tag.find_first_of("_-");
  std::string_view lang = tag.substr(0, sep);
  if (!Alpha(lang, 2) && !Alpha(lang, 3)) return false;
  bool script = false, region = false;
  while (sep != std::string_view::npos) {
    tag = tag.substr(sep + 1);
    sep = tag.find_first_of("_-");
    std::string_view part = tag.substr(0, sep);
    // zh-Hant-TW passes: Hant sets script, TW sets region. zh-TW-Hant fails, as a script may not
    // follow a region, and en- fails because its last part is empty.
    if (!script && !region && Alpha(part, 4)) {
      script = true;
    } else if (!region && (Alpha(part, 2) || Digits(part, 3))) {
      region = true;
    } else {
      return false;
    }
  }
  // A well-formed code still fails when Device has no name for its language.
  return Device::LanguageName(Device::ParseLocale(v)) != "Unknown";
}

// A path the system can name: no component over NAME_MAX, and room left under PATH_MAX for
// the files the game keeps inside it ("preferences.db.corrupt-12-wal" and the like).
bool NameablePath(std::string_view p, size_t room) {
  // The >= leaves place for the closing zero that PATH_MAX counts: with a PATH_MAX of 4096 and
  // room for 64, the longest path taken is 4031.
  if (p.empty() || p.size() + room >= PATH_MAX) return false;
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find('/', start);
    if (end == std::string_view::npos) end = p.size();
    if (end - start > NAME_MAX) return false;
    start = end + 1;
  }
  return true;
}

bool UsesLabel(const FrameSpec& f) { return !f.label.empty(); }
}  // namespace

// A value flag given twice keeps its last value, except --input, whose actions add up. The views
// point into argv; assigning them to the record's strings copies the text.
ParseResult ParseOptions(int argc, const char* const* argv, Options& o) {
  auto fail = [](std::string msg) { return ParseResult{false, std::move(msg)}; };
  std::vector<std::string_view> given;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // Steps the loop's own index, so the value is not looked at as a flag in the next round; false
    // means the command line ended after the flag.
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
    } else if (a == "--autoplay") {
      o.autoplay = true;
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
      if (!value(v) || !ParseU64(v, s))
        return fail("--seed needs a whole number from 0 to 18446744073709551615");
      o.seed = s;
    } else if (a == "--data-dir") {
      if (!value(v) || v.empty()) return fail("--data-dir needs a directory");
      if (!NameablePath(v, 64))
        return fail("--data-dir: " + Excerpt(v) + " is too long a path for this system");
      o.dataDir = v;
    } else if (a == "--content") {
      // A folder the loaders can list and read (through links); anything else stops here.
      std::error_code ec;
      // The order matters, because v is only set once value succeeds. The error_code overload
      // keeps is_directory from throwing. Listing a folder needs the read right and reaching what
      // is in it needs the execute right, hence both.
      if (!value(v) || v.empty() || !std::filesystem::is_directory(std::string(v), ec) ||
          ::access(std::string(v).c_str(), R_OK | X_OK) != 0)
        return fail("--content needs a readable folder of game content");
      o.contentDir = v;
    } else if (a == "--dump") {
      if (!value(v) || v.empty()) return fail("--dump needs a file name");
      if (!NameablePath(v, 8)) return fail("--dump: " + Excerpt(v) + " is too long a path for this system");
      o.dumpPath = v;
    } else if (a == "--screenshot") {
      if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
      if (!NameablePath(v, 8))
        return fail("--screenshot: " + Excerpt(v) + " is too long a path for this system");
      o.screenshotPath = v;
    } else if (a == "--date") {
      if (!value(v)) return fail("--date needs YYYY-MM-DDTHH:MM:SS");
      if (!LocalDateTime::Parse(v))
        return fail("--date: " + Excerpt(v) + " is not a real date and time as YYYY-MM-DDTHH:MM:SS");
      o.date = v;
    } else if (a == "--lang") {
      if (!value(v)) return fail("--lang needs a language code such as en");
      if (!ValidLanguage(v))
        return fail("--lang: " + Excerpt(v) + " is not a language code such as en, ar or zh-TW");
      o.lang = v;
    } else if (a == "--window") {
      uint64_t w = 0, h = 0;
      size_t x = 0;
      // For 1280x720, x is 4, w reads 1280 and h reads 720. Only the first x splits, so 1x2x3
      // fails on 2x3. The limits are tested on 64-bit values, before the casts to int.
      if (!value(v) || (x = v.find('x')) == std::string_view::npos || !ParseU64(v.substr(0, x), w) ||
          !ParseU64(v.substr(x + 1), h) || w < 64 || h < 64 || w > 16384 || h > 16384)
        return fail("--window needs WxH from 64x64 to 16384x16384, e.g. 1280x720");
      o.windowWidth = int(w);
      o.windowHeight = int(h);
    } else if (a == "--ads") {
      if (!value(v) || !ScriptedAdProvider::Parse(v))
        return fail("--ads needs watched, skipped, nofill, never or twice");
      o.ads = v;
    } else if (a == "--server") {
      if (!value(v) || !ValidServer(v))
        return fail("--server needs an http or https address such as http://127.0.0.1:8080/");
      o.server = v;
    } else if (a == "--input") {
      if (!value(v)) return fail("--input needs FRAME:ACTION,...");
      std::string err;
      std::vector<ScriptedAction> acts;
      if (!ParseScript(v, acts, err)) return fail("--input: " + err);
      o.input.insert(o.input.end(), acts.begin(), acts.end());
    } else if (a == "--record" || a == "--replay") {
      if (!value(v) || v.empty()) return fail(std::string(a) + " needs a file name");
      if (!NameablePath(v, 8))
        return fail(std::string(a) + ": " + Excerpt(v) + " is too long a path for this system");
      (a == "--record" ? o.recordPath : o.replayPath) = v;
    } else {
      return fail("unknown flag " + Excerpt(a) + " (see --help)");
    }
    // a still names the flag, though i may have moved on to its value. Only flags land in given,
    // so a file called --seed would not count as the flag.
    given.push_back(a);
  }
  // Tested after the walk so that the order on the command line makes no difference: --seed 5
  // --replay f and --replay f --seed 5 are both refused.
  if (!o.replayPath.empty()) {
    // A replay brings everything its run read from outside; a flag that changes that would play a
    // different run.
    for (std::string_view f : {"--record", "--seed", "--date", "--lang", "--input", "--tutorial", "--play",
                               "--ads", "--demo", "--data-dir"})
      if (std::find(given.begin(), given.end(), f) != given.end())
        return fail("--replay takes the run's flags from its file: leave out " + std::string(f));
    // UseReplay compares only the offset with the recorded count, which would mean nothing for
    // frames counted from a label.
    if (o.frames && UsesLabel(*o.frames))
      return fail("--replay counts plain frames: give --frames as a number");
  }
  if (!o.recordPath.empty() && o.demo) return fail("--record records the game, not the --demo scene");
  // The demo scene marks no moments, so a labelled frame would never come.
  if (o.demo && ((o.frames && UsesLabel(*o.frames)) ||
                 std::any_of(o.input.begin(), o.input.end(), [](auto& act) { return UsesLabel(act.frame); })))
    return fail("--demo has no moments to count from: give its frames as plain numbers, not LABEL+N");
  return {};
}

// Call after ParseOptions has succeeded and with a replay that is not null. Settings are
// overwritten without a look at what they held, since ParseOptions has already refused the flags
// that would clash.
void UseReplay(Options& o, std::shared_ptr<const Replay> replay) {
  const Replay& r = *replay;
  o.seed = r.seed;
  o.date = r.date;
  o.lang = r.language;
  o.tutorial = r.tutorial;
  o.play = r.play;
  // The word card is not a scripted answer, so it becomes the adCard flag and o.ads is emptied.
  o.adCard = r.ads == "card";
  o.ads = o.adCard ? "" : r.ads;
  const long recorded = long(r.frames.size());
  // With 600 recorded frames, --frames 100 stops at 100, while --frames 900 or no flag gives 600;
  // past the recording there is nothing left to play.
  if (!o.frames || o.frames->offset > recorded) o.frames = FrameSpec{"", recorded};
  // A size from --window wins: a width of 0 means that none was given.
  if (!o.headless && o.windowWidth == 0) {
    o.windowWidth = r.frames.front().screenW;
    o.windowHeight = r.frames.front().screenH;
  }
  o.replay = std::move(replay);
}

}  // namespace vt
