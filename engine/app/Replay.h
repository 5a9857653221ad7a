// A recorded run: everything the simulation read from outside (the flags that shape it, the seed,
// the pinned date and language, the screen, the stored progress it started from, the content it ran
// on) and, for every frame, its frame time, the real time so far and the input events. Written by
// ReplayWriter as the run goes and read back whole by ReadReplay; owned by the program's host.
//
// The file is text, one item a line, numbers in hexadecimal floating point so that they come back
// bit for bit, and ends with a checksum of everything before it: a cut or altered file is refused.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"

namespace vt {

struct ReplayStoreEntry {
  std::string key;
  bool isInt = false;
  int number = 0;
  std::string text;
};

struct ReplayFrame {
  float dt = 0;
  double realTime = 0;           // real seconds since the start, after this frame's time
  int screenW = 0, screenH = 0;  // the window's size this frame
  std::vector<InputEvent> events;
};

struct Replay {
  static constexpr int kVersion = 1;
  std::string contentVersion;  // ContentFingerprint of the content the run loaded
  uint64_t seed = 0;
  std::string date;      // "YYYY-MM-DDTHH:MM:SS" at the first frame
  std::string language;  // the device language, as --lang takes it
  std::string tutorial;  // "", "no" or "yes", as --tutorial
  bool play = false;     // --play
  std::string ads;       // the scripted answer, or "card" for the window's advert card
  std::vector<ReplayStoreEntry> store;
  std::vector<ReplayFrame> frames;
};

// A fingerprint of every file under `dir` (names and bytes, in path order); empty when it cannot
// be read.
std::string ContentFingerprint(const std::filesystem::path& dir);

// Reads a replay; false with one line in `error` (what is wrong, not where in the file the reader
// gave up) for a file that is missing, not a replay, from another version, cut short or altered.
bool ReadReplay(const std::filesystem::path& path, Replay& out, std::string& error);

// Writes a replay as the run goes: the header once, then a line per frame, then the checksum.
// Writing a frame allocates nothing.
class ReplayWriter {
 public:
  ReplayWriter() = default;
  ~ReplayWriter();
  ReplayWriter(const ReplayWriter&) = delete;
  ReplayWriter& operator=(const ReplayWriter&) = delete;

  // False with a line in `error` when the file cannot be created.
  bool Open(const std::filesystem::path& path, const Replay& header, std::string& error);
  void Frame(float dt, double realTime, int screenW, int screenH, const std::vector<InputEvent>& events);
  // Writes the checksum and closes; false when any write failed.
  bool Finish();
  bool open() const { return file_ != nullptr; }

 private:
  void Put(const char* text, size_t n);
  std::FILE* file_ = nullptr;
  uint64_t hash_ = 0;
  bool failed_ = false;
  char line_[128];
};

}  // namespace vt
