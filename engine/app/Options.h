// The program's flags, parsed once at start. Flags are how tests and people drive the game,
// so their names stay stable: add flags, never rename or drop them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Replay.h"
#include "engine/app/ScriptedInput.h"

namespace vt {

struct Options {
  bool headless = false;
  bool help = false;
  bool version = false;
  bool fullscreen = false;
  bool demo = false;  // the engine demo scene instead of the game
  // A window steps the headless frame time too, so its pictures repeat run to run.
  bool fixedFrame = false;
  bool autoplay = false;            // the bot plays the run
  bool play = false;                // press the menu's play button once the menu shows
  std::string tutorial;             // "no" or "yes": force the tutorial run off or on; empty: as saved
  std::optional<FrameSpec> frames;  // run this many frames, then exit 0
  std::optional<uint64_t> seed;
  std::string dataDir;
  std::string contentDir;  // empty: the content folder built in
  std::string dumpPath;
  std::string screenshotPath;
  std::string date;  // pins the device clock, "YYYY-MM-DDTHH:MM:SS"
  std::string lang;  // pins the device language, "ar" or "zh-TW"
  std::string server;  // the game server's base address; empty: the service started inside the game
  std::string ads;   // scripted advert answer (see ScriptedAdProvider); empty: the card in a window
  int windowWidth = 0, windowHeight = 0;  // 0: the default size
  std::vector<ScriptedAction> input;
  std::string recordPath;  // --record: write what the run reads from outside to this replay file
  std::string replayPath;  // --replay: play this replay file back
  // The replay being played (read by the program before the game starts), and whether its run
  // answered adverts with the window's card.
  std::shared_ptr<const Replay> replay;
  bool adCard = false;
};

struct ParseResult {
  bool ok = true;
  std::string error;  // one clear line when !ok
};

ParseResult ParseOptions(int argc, const char* const* argv, Options& out);
// The replay's run flags take the place of the command line's; --frames, when given, may stop earlier.
void UseReplay(Options& o, std::shared_ptr<const Replay> replay);
std::string UsageText();

}  // namespace vt
