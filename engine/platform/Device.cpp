/*
 * Keeps an installation's id in a small file and answers questions about language and local time
 * from the system, unless a run has pinned them. Open loads the id or makes and stores a new one,
 * so it comes before any use of the id. The language getters share one cached locale, filled on
 * first use or replaced by PinLanguage. A pinned clock is a fixed base plus an offset:
 * AdvancePinned changes the offset and Now adds the two.
 */
#include "engine/platform/Device.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <system_error>

namespace vt {

namespace fs = std::filesystem;

namespace {

constexpr const char* kIdFile = "device-id";

// Accepts upper-case digits too; Open lower-cases them afterwards. The cast matters because
// isxdigit is undefined for negative char values.
bool ValidId(const std::string& s) {
  if (s.size() != 32) return false;
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Steps the caller's x and returns a scrambled copy of it, so repeated calls on the same x yield a
// sequence. The arithmetic relies on unsigned 64-bit wraparound.
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// getrandom may deliver fewer bytes than asked, so the loop goes on from where it stopped. On an
// error the fallback refills the whole buffer from its start, overwriting any partial result.
bool SystemEntropy(unsigned char* out, size_t n) {
  size_t got = 0;
  while (got < n) {
    ssize_t r = getrandom(out + got, n - got, 0);
    if (r < 0) break;
    got += size_t(r);
  }
  if (got == n) return true;
  std::ifstream urandom("/dev/urandom", std::ios::binary);
  return bool(urandom.read(reinterpret_cast<char*>(out), std::streamsize(n)));
}

// Makes 16 bytes from the seed, or from the system when there is none, and spells them as 32 hex
// digits. Equal seeds give equal ids.
std::string FreshId(std::optional<uint64_t> seed) {
  unsigned char bytes[16];
  if (seed) {
    // Mixed, so seeds 1 and 2 do not give ids that look alike.
    uint64_t x = *seed ^ 0x5eed1d5eed1d5eedULL;
    uint64_t hi = SplitMix(x), lo = SplitMix(x);
    for (int i = 0; i < 8; ++i) {
      // Most significant byte first: i = 0 shifts by 56 and i = 7 by 0, so the text reads as hi
      // followed by lo.
      bytes[i] = uint8_t(hi >> (56 - 8 * i));
      bytes[8 + i] = uint8_t(lo >> (56 - 8 * i));
    }
  } else if (!SystemEntropy(bytes, sizeof bytes)) {
    // No entropy source at all: still give this installation something distinct.
    uint64_t x = uint64_t(std::time(nullptr)) ^ (uint64_t(getpid()) << 32) ^ uint64_t(uintptr_t(&x));
    uint64_t hi = SplitMix(x), lo = SplitMix(x);
    for (int i = 0; i < 8; ++i) {
      bytes[i] = uint8_t(hi >> (56 - 8 * i));
      bytes[8 + i] = uint8_t(lo >> (56 - 8 * i));
    }
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id(32, '0');
  for (int i = 0; i < 16; ++i) {
    // High half first: byte 0xa3 becomes "a3".
    id[2 * i] = kHex[bytes[i] >> 4];
    id[2 * i + 1] = kHex[bytes[i] & 15];
  }
  return id;
}

// Writes through a temporary file and a rename, so a crash leaves the old file or the new one.
bool WriteFileAtomically(const fs::path& path, const std::string& text) {
  // The temporary file sits beside its target because rename cannot cross file systems.
  fs::path tmp = path;
  tmp += ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // A short write counts as failure. The data is synced before the rename, so the final name is
  // not given to contents still waiting to reach the disk.
  bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
  // close stands first in the expression so that the descriptor is released even when the write
  // failed.
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

bool AsciiAlpha(std::string_view s) {
  for (char c : s)
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
  // The loop passes an empty string, so that case is refused here.
  return !s.empty();
}

bool AsciiDigits(std::string_view s) {
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return !s.empty();
}

}  // namespace

bool Device::Open(const fs::path& dataDir, std::optional<uint64_t> seed) {
  fs::path file = dataDir / kIdFile;
  bool existed = false;
  {
    std::ifstream in(file);
    std::string text;
    if (in && std::getline(in, text)) {
      // Set only once a line could be read, so a missing or empty file gets a new id without the
      // damage message.
      existed = true;
      while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
      if (ValidId(text)) {
        for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
        id_ = text;
        return true;
      }
    }
  }
  id_ = FreshId(seed);
  if (existed) std::fprintf(stderr, "voltrush: %s was damaged; made a new device id\n", file.c_str());
  // The error is not examined: if the directory could not be made, the write below fails and
  // reports it.
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (WriteFileAtomically(file, id_ + "\n")) return true;
  std::fprintf(stderr, "voltrush: cannot write %s; the device id lasts for this run only\n", file.c_str());
  return false;
}

// "zh_Hant_TW.UTF-8" is cut to "zh_Hant_TW"; "zh" becomes the language, "Hant" is passed over and
// "TW" becomes the region. "C" is too short and "POSIX" too long for a language, so both return an
// empty locale.
Device::Locale Device::ParseLocale(std::string_view s) {
  // language[_REGION][.codeset][@modifier], or a tag with '-' separators.
  if (size_t cut = s.find_first_of(".@"); cut != std::string_view::npos) s = s.substr(0, cut);
  Locale out;
  size_t sep = s.find_first_of("_-");
  // Without a separator sep is npos, and substr then takes the whole text.
  std::string_view lang = s.substr(0, sep);
  if (lang.size() < 2 || lang.size() > 3 || !AsciiAlpha(lang)) return out;
  for (char c : lang) out.language += char(std::tolower(static_cast<unsigned char>(c)));
  // Skip a script part ("Hant") and take the first region part: two letters or three digits.
  while (sep != std::string_view::npos) {
    s = s.substr(sep + 1);
    sep = s.find_first_of("_-");
    std::string_view part = s.substr(0, sep);
    if ((part.size() == 2 && AsciiAlpha(part)) || (part.size() == 3 && AsciiDigits(part))) {
      for (char c : part) out.region += char(std::toupper(static_cast<unsigned char>(c)));
      break;
    }
    // Only a four-letter part lets the search go on; "de-1996" stops here with no region.
    if (!(part.size() == 4 && AsciiAlpha(part))) break;
  }
  return out;
}

Device::Locale Device::LocaleFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    // The first non-empty variable decides even when it names no language: LC_ALL=C gives an empty
    // locale and LANG is not consulted.
    if (v && v[0]) return ParseLocale(v);
  }
  return {};
}

void Device::EnsureLocale() {
  // An empty result is cached as well, so later changes to the environment go unnoticed.
  if (!locale_) locale_ = LocaleFromEnvironment();
}

const std::string& Device::language() {
  EnsureLocale();
  return locale_->language;
}

const std::string& Device::region() {
  EnsureLocale();
  return locale_->region;
}

std::string Device::languageTag() {
  EnsureLocale();
  if (locale_->language.empty() || locale_->region.empty()) return locale_->language;
  return locale_->language + "-" + locale_->region;
}

// Replaces language and region together, so pinning "pt" also drops an earlier region. Text that
// does not parse pins an empty locale, and the environment is still not read.
void Device::PinLanguage(std::string_view text) { locale_ = ParseLocale(text); }

std::string_view Device::languageName() {
  EnsureLocale();
  return LanguageName(*locale_);
}

std::string_view Device::LanguageName(const Locale& l) {
  struct Entry {
    const char* code;
    const char* name;
  };
  // Legacy codes (iw, in, no) still come from older systems.
  static constexpr Entry kNames[] = {
      {"af", "Afrikaans"},  {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"},
      {"bg", "Bulgarian"},  {"ca", "Catalan"},    {"cs", "Czech"},      {"da", "Danish"},
      {"nl", "Dutch"},      {"en", "English"},    {"et", "Estonian"},   {"fo", "Faroese"},
      {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},     {"el", "Greek"},
      {"he", "Hebrew"},     {"iw", "Hebrew"},     {"hi", "Hindi"},      {"hu", "Hungarian"},
      {"is", "Icelandic"},  {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},
      {"ja", "Japanese"},   {"ko", "Korean"},     {"lv", "Latvian"},    {"lt", "Lithuanian"},
      {"nb", "Norwegian"},  {"nn", "Norwegian"},  {"no", "Norwegian"},  {"pl", "Polish"},
      {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},    {"sr", "Serbian"},
      {"hr", "Croatian"},   {"bs", "Bosnian"},    {"sk", "Slovak"},     {"sl", "Slovenian"},
      {"es", "Spanish"},    {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},
      {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
  };
  // Chinese is told apart by region alone, as ParseLocale does not keep the script: "zh_Hant"
  // without a region is plain "Chinese".
  if (l.language == "zh") {
    if (l.region == "TW" || l.region == "HK" || l.region == "MO") return "Chinese (traditional)";
    if (l.region == "CN" || l.region == "SG") return "Chinese (simplified)";
    return "Chinese";
  }
  for (const Entry& e : kNames)
    if (l.language == e.code) return e.name;
  // Each name returned is a string literal, so the view stays valid after the call.
  return "Unknown";
}

LocalDateTime Device::Now() const {
  if (pinned_) {
    if (pinnedOffset_ == 0) return *pinned_;
    // Whole seconds only: an offset of 2.75 shows the clock 2 seconds on, while the fraction stays
    // in pinnedOffset_ for later steps to add to.
    return LocalDateTime::FromCivilSeconds(pinned_->civilSeconds() + int64_t(std::floor(pinnedOffset_)));
  }
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  if (!localtime_r(&now, &tm)) return {};
  // tm counts years from 1900 and months from 0. A leap second, 60, is shown as 59.
  auto t = LocalDateTime::Make(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                               tm.tm_sec > 59 ? 59 : tm.tm_sec);
  return t ? *t : LocalDateTime{};
}

bool Device::PinDate(std::string_view text) {
  auto t = LocalDateTime::Parse(text);
  // Text that fails to parse stops here, leaving an earlier pin and its offset as they were.
  return t && PinDate(*t);
}

bool Device::PinDate(const LocalDateTime& at) {
  // Rebuilt so a hand-made value with a wrong weekday cannot leak through.
  auto t = LocalDateTime::Make(at.year, at.month, at.day, at.hour, at.minute, at.second);
  if (!t) return false;
  pinned_ = *t;
  // The offset belongs to the previous base; kept, it would move the new date on at once.
  pinnedOffset_ = 0;
  return true;
}

void Device::AdvancePinned(double seconds) {
  // One NaN or infinity added to the offset would spoil the sum for good, so such steps are
  // refused. Negative ones are too, which keeps a pinned clock from running backwards.
  if (!pinned_ || !std::isfinite(seconds) || seconds <= 0) return;
  // Past ten thousand years the clock sits at its last second anyway.
  pinnedOffset_ = std::fmin(pinnedOffset_ + seconds, 4e11);
}

}  // namespace vt
