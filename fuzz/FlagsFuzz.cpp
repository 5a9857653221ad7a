// Splits arbitrary bytes at NULs into an argument list for the flag parser, and hands the whole
// input to the scripted-input and frame parsers as one --input value would arrive.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/Options.h"
#include "engine/app/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool labelled = (vt::RegisterFrameLabel("play"), true);
  (void)labelled;
  std::string text(reinterpret_cast<const char*>(data), size);

  std::vector<std::string> words{"voltrush"};
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\0', start);
    if (end == std::string::npos) end = text.size();
    words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  vt::Options opt;
  vt::ParseResult r = vt::ParseOptions(int(argv.size()), argv.data(), opt);
  // An error is one line.
  if (!r.ok && (r.error.empty() || r.error.find('\n') != std::string::npos)) __builtin_trap();

  std::vector<vt::ScriptedAction> actions;
  std::string error;
  if (vt::ParseScript(text, actions, error)) {
    vt::ScriptedInput script;
    script.Load(actions);
    script.MarkLabel("play", vt::kMaxFrame);
    for (const vt::ScriptedAction& a : actions)
      if (script.Resolve(a.frame) < 0) __builtin_trap();
  } else if (error.find('\n') != std::string::npos) {
    __builtin_trap();
  }
  vt::FrameSpec spec;
  vt::ParseFrameSpec(text, spec, error);
  return 0;
}
