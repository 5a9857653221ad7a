/*
 * Writes a run to a line-based text file and reads it back. ReplayWriter goes Open, then Frame for
 * each step, then Finish; Put keeps a running hash of the bytes, which Finish adds as the closing
 * line. ReadReplay tests the magic word, the format version and the checksum in turn, and only
 * then parses header, store and frames. Both sides share the number format and the hash, so a
 * change to one needs the same change in the other. ContentFingerprint hashes a content folder to
 * one short string.
 */
#include "engine/app/Replay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/platform/Excerpt.h"

namespace vt {

namespace {

constexpr std::string_view kMagic = "voltrush-replay";
// A replay larger than this is not one of ours (an hour of play is a few megabytes).
constexpr uintmax_t kLargestFile = 256u << 20;
// These caps are tested before memory is reserved for a count read from the file.
constexpr size_t kMostEventsInAFrame = 4096;
constexpr size_t kMostStoreEntries = 100000;

// Takes the hash so far and returns it with n more bytes mixed in, so hashing in pieces gives the
// same result as hashing at once.
uint64_t Fnv(uint64_t h, const char* p, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    h ^= uint8_t(p[i]);
    h *= 1099511628211ull;
  }
  return h;
}
constexpr uint64_t kFnvStart = 14695981039346656037ull;

// Bytes outside printable ASCII, blanks and '%' are written as %XX, so a value is one word.
std::string Escape(std::string_view s) {
  std::string out;
  char buf[4];
  for (unsigned char c : s) {
    if (c > 0x20 && c < 0x7f && c != '%') {
      out += char(c);
    } else {
      // An unsigned char gives exactly two digits, so '%', the digits and the closing zero fill
      // buf. The text "a b%" becomes a%20b%25.
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out.empty() ? "%" : out;  // a lone '%' is the empty word
}

bool Unescape(std::string_view s, std::string& out) {
  out.clear();
  // A real percent sign is written as %25, so a lone one cannot be mistaken for text.
  if (s == "%") return true;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    unsigned v = 0;
    if (i + 2 >= s.size()) return false;
    auto r = std::from_chars(s.data() + i + 1, s.data() + i + 3, v, 16);
    if (r.ec != std::errc() || r.ptr != s.data() + i + 3) return false;
    out += char(v);
    i += 2;
  }
  return true;
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> w;
  size_t i = 0;
  while (i < line.size()) {
    size_t j = line.find(' ', i);
    if (j == std::string_view::npos) j = line.size();
    if (j > i) w.push_back(line.substr(i, j - i));
    i = j + 1;
  }
  return w;
}

template <class T>
bool Int(std::string_view s, T& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Hexadecimal floating point as %a writes it ("0x1.8p-6", "-0x0p+0"); finite values only.
template <class T>
bool Real(std::string_view s, T& v) {
  // Sign and 0x are taken off by hand, as from_chars in hex mode accepts no prefix. -0x1.8p-6
  // leaves 1.8p-6, which is 1.5 / 64 = 0.0234375, and is then negated; negating also brings back
  // -0.
  bool negative = !s.empty() && s[0] == '-';
  if (negative) s.remove_prefix(1);
  if (s.size() < 3 || s.substr(0, 2) != "0x") return false;
  s.remove_prefix(2);
  auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::hex);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  if (negative) v = -v;
  return std::isfinite(double(v));
}

}  // namespace

// Returns an empty string when the walk fails, a file cannot be opened or there are no files.
std::string ContentFingerprint(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::recursive_directory_iterator it(dir, fs::directory_options::follow_directory_symlink, ec), end;
       !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path());
  if (ec || files.empty()) return {};
  // Directory order is unspecified, so without the sort the same folder could give two
  // fingerprints.
  std::sort(files.begin(), files.end());
  uint64_t h = kFnvStart;
  std::vector<char> buf(1 << 16);
  for (const fs::path& f : files) {
    std::string name = f.lexically_relative(dir).generic_string();
    // The + 1 takes in the closing zero byte, so name ab with content c and name a with content bc
    // differ. Names are relative, so the folder's own place does not count.
    h = Fnv(h, name.data(), name.size() + 1);
    std::ifstream in(f, std::ios::binary);
    if (!in) return {};
    while (in) {
      in.read(buf.data(), std::streamsize(buf.size()));
      h = Fnv(h, buf.data(), size_t(in.gcount()));
    }
  }
  char out[20];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

bool ReadReplay(const std::filesystem::path& path, Replay& out, std::string& error) {
  namespace fs = std::filesystem;
  // Cleared first so nothing of an earlier replay stays; after a false return, out may hold a part
  // of the file and is not to be used.
  out = Replay{};
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    error = "does not exist";
    return false;
  }
  if (fs::file_size(path, ec) > kLargestFile) {
    error = "far too large to be a replay";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string data = ss.str();
  if (!in && !in.eof()) {
    error = "cannot be read";
    return false;
  }
  if (data.compare(0, kMagic.size(), kMagic) != 0 ||
      (data.size() > kMagic.size() && data[kMagic.size()] != ' ')) {
    error = "is not a voltrush replay";
    return false;
  }
  // The first line names the format's version before anything else is trusted.
  std::string_view all(data);
  size_t eol = all.find('\n');
  std::vector<std::string_view> first = Words(all.substr(0, eol));
  int version = 0;
  if (first.size() != 2 || !Int(first[1], version) || version < 1) {
    error = "is not a voltrush replay";
    return false;
  }
  // Tested before the checksum, so a file of another format is reported as such and not as
  // damaged.
  if (version != Replay::kVersion) {
    error = "was written in replay format " + std::to_string(version) + "; this game reads format " +
            std::to_string(Replay::kVersion);
    return false;
  }
  // The checksum line closes the file; without it the recording was cut short.
  size_t endAt = all.rfind("\nend ");
  if (endAt == std::string_view::npos || all.back() != '\n') {
    error = "is cut short (no closing checksum): the recording did not finish";
    return false;
  }
  std::string_view trailer = all.substr(endAt + 1, all.size() - endAt - 2);
  std::vector<std::string_view> tw = Words(trailer);
  uint64_t want = 0;
  auto r = tw.size() == 2 ? std::from_chars(tw[1].data(), tw[1].data() + tw[1].size(), want, 16)
                          : std::from_chars_result{nullptr, std::errc::invalid_argument};
  // With a wrong word count r carries an error, so the first test stops before tw[1] is read.
  if (r.ec != std::errc() || r.ptr != tw[1].data() + tw[1].size()) {
    error = "is cut short (no closing checksum): the recording did not finish";
    return false;
  }
  // endAt + 1 takes in the newline that closes the body, since Put hashed it as well; the end line
  // itself is not part of the sum.
  if (Fnv(kFnvStart, data.data(), endAt + 1) != want) {
    error = "is damaged: its checksum does not match its contents";
    return false;
  }

  // The body: header lines, the store, then the frames.
  std::string_view body = all.substr(eol + 1, endAt - eol);
  size_t lineNo = 1;
  auto bad = [&](std::string_view what) {
    error = "is damaged: line " + std::to_string(lineNo) + " " + std::string(what);
    return false;
  };
  // These say what the next line must be. Pending events come first, then pending store entries,
  // then frames, else a header line; so after a frame that announces 3 events, the next 3 lines
  // must be events.
  bool inFrames = false, haveContent = false, haveSeed = false;
  size_t storeLeft = 0, eventsLeft = 0;
  while (!body.empty()) {
    size_t n = body.find('\n');
    std::string_view line = body.substr(0, n);
    body.remove_prefix(n == std::string_view::npos ? body.size() : n + 1);
    ++lineNo;
    std::vector<std::string_view> w = Words(line);
    if (w.empty()) return bad("is empty");
    std::string_view tag = w[0];
    if (eventsLeft > 0) {
      if (tag != "e" || w.size() != 7) return bad("should hold an input event");
      InputEvent e;
      int type = 0, key = 0, ctrl = 0;
      if (!Int(w[1], type) || type < 0 || type > int(kLastInputEventType) || !Int(w[2], key) ||
          key < 0 || key > int(Key::F11) || !Int(w[3], e.pointerId) || !Real(w[4], e.x) || !Real(w[5], e.y) ||
          !Int(w[6], ctrl) || (ctrl != 0 && ctrl != 1))
        return bad("has an input event out of range");
      e.type = InputEventType(type);
      e.key = Key(key);
      e.fromController = ctrl == 1;
      out.frames.back().events.push_back(e);
      --eventsLeft;
      continue;
    }
    if (storeLeft > 0) {
      ReplayStoreEntry s;
      if (tag != "s" || w.size() != 4 || !Unescape(w[1], s.key) || (w[2] != "i" && w[2] != "t"))
        return bad("should hold a stored value");
      s.isInt = w[2] == "i";
      if (s.isInt ? !Int(w[3], s.number) : !Unescape(w[3], s.text))
        return bad("has a stored value out of range");
      out.store.push_back(std::move(s));
      --storeLeft;
      continue;
    }
    if (inFrames) {
      ReplayFrame f;
      size_t events = 0;
      if (tag != "f" || w.size() != 6 || !Real(w[1], f.dt) || f.dt < 0 || f.dt > 10 ||
          !Real(w[2], f.realTime) || !Int(w[3], f.screenW) || !Int(w[4], f.screenH) || f.screenW < 1 ||
          f.screenH < 1 || f.screenW > 16384 || f.screenH > 16384 || !Int(w[5], events) ||
          events > kMostEventsInAFrame)
        return bad("should hold a frame");
      double before = out.frames.empty() ? 0.0 : out.frames.back().realTime;
      // A frame's time is the previous one's plus its own dt, counted from 0: after 2.0, a dt of
      // 0.25 must come with 2.25, give or take a millionth.
      if (std::fabs(f.realTime - (before + double(f.dt))) > 1e-6) return bad("does not follow on in time");
      f.events.reserve(events);
      out.frames.push_back(std::move(f));
      eventsLeft = events;
      continue;
    }
    if (tag == "frames" && w.size() == 1) {
      // Only these two are required; the other header lines may be left out and then keep the
      // defaults of Replay.
      if (!haveContent || !haveSeed) return bad("starts the frames before the header is complete");
      inFrames = true;
    } else if (tag == "content" && w.size() == 2) {
      out.contentVersion = std::string(w[1]);
      haveContent = true;
    } else if (tag == "seed" && w.size() == 2) {
      if (!Int(w[1], out.seed)) return bad("has a seed out of range");
      haveSeed = true;
    } else if ((tag == "date" || tag == "lang" || tag == "tutorial" || tag == "ads") && w.size() == 2) {
      std::string v;
      if (!Unescape(w[1], v)) return bad("has a value out of range");
      (tag == "date"       ? out.date
       : tag == "lang"     ? out.language
       : tag == "tutorial" ? out.tutorial
                           : out.ads) = v;
    } else if (tag == "play" && w.size() == 2 && (w[1] == "0" || w[1] == "1")) {
      out.play = w[1] == "1";
    } else if (tag == "store" && w.size() == 2) {
      if (!Int(w[1], storeLeft) || storeLeft > kMostStoreEntries) return bad("has a store size out of range");
      out.store.reserve(storeLeft);
    } else {
      return bad("is not understood: " + Excerpt(line));
    }
  }
  // Catches a file whose checksum fits but whose counts promise more lines than follow, or which
  // has no frames line.
  if (eventsLeft > 0 || storeLeft > 0 || !inFrames) {
    error = "is damaged: it ends inside its " + std::string(eventsLeft ? "frames" : "header");
    return false;
  }
  return true;
}

ReplayWriter::~ReplayWriter() {
  // Without Finish the file gets no end line, so ReadReplay reports it as cut short.
  if (file_) std::fclose(file_);
}

void ReplayWriter::Put(const char* text, size_t n) {
  hash_ = Fnv(hash_, text, n);
  // One short write marks the whole recording as failed; Frame returns nothing, so its failures
  // show up in Finish.
  if (std::fwrite(text, 1, n, file_) != n) failed_ = true;
}

// h gives the header and the store; its frames are not written, they come through Frame.
bool ReplayWriter::Open(const std::filesystem::path& path, const Replay& h, std::string& error) {
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    error = std::strerror(errno);
    return false;
  }
  hash_ = kFnvStart;
  failed_ = false;
  std::string head = std::string(kMagic) + " " + std::to_string(Replay::kVersion) + "\n";
  head += "content " + Escape(h.contentVersion) + "\n";
  head += "seed " + std::to_string(h.seed) + "\n";
  head += "date " + Escape(h.date) + "\n";
  head += "lang " + Escape(h.language) + "\n";
  head += "tutorial " + Escape(h.tutorial) + "\n";
  head += std::string("play ") + (h.play ? "1" : "0") + "\n";
  head += "ads " + Escape(h.ads) + "\n";
  head += "store " + std::to_string(h.store.size()) + "\n";
  for (const ReplayStoreEntry& s : h.store)
    head +=
        "s " + Escape(s.key) + (s.isInt ? " i " + std::to_string(s.number) : " t " + Escape(s.text)) + "\n";
  head += "frames\n";
  Put(head.data(), head.size());
  return !failed_;
}

void ReplayWriter::Frame(float dt, double realTime, int screenW, int screenH,
                         const std::vector<InputEvent>& events) {
  if (!file_) return;
  // %a writes the exact binary value, so the reader gets back the same numbers. The count at the
  // end tells it how many e lines follow.
  int n = std::snprintf(line_, sizeof line_, "f %a %a %d %d %zu\n", double(dt), realTime, screenW, screenH,
                        events.size());
  Put(line_, size_t(n));
  for (const InputEvent& e : events) {
    n = std::snprintf(line_, sizeof line_, "e %d %d %d %a %a %d\n", int(e.type), int(e.key), e.pointerId,
                      double(e.x), double(e.y), e.fromController ? 1 : 0);
    Put(line_, size_t(n));
  }
}

bool ReplayWriter::Finish() {
  if (!file_) return false;
  char end[32];
  int n = std::snprintf(end, sizeof end, "end %016llx\n", static_cast<unsigned long long>(hash_));
  // Written around Put, so the checksum does not cover itself.
  if (std::fwrite(end, 1, size_t(n), file_) != size_t(n)) failed_ = true;
  // fclose writes out what is still buffered, so a full disk may show only here. Setting file_ to
  // null then keeps the destructor from closing it twice.
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

}  // namespace vt
