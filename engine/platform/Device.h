// The device services the game asks for: a per-installation id, the system language, the
// local date and time (pinnable for headless runs) and the quit request. Owned by the app; its World
// carries it as a service.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/LocalDateTime.h"

namespace vt {

class Device {
 public:
  struct Locale {
    std::string language;  // lower-case ISO code, "ar"; empty when unknown ("C", "POSIX", unset)
    std::string region;    // upper-case region, "EG"; empty when the locale names none
    bool operator==(const Locale&) const = default;
  };

  // Reads <dataDir>/device-id, or makes a fresh 128-bit id and stores it there. With a seed
  // the fresh id is drawn from it instead of the system's entropy, so a headless run on an
  // empty data dir still depends only on its flags. False (and an id kept in memory only)
  // when the file cannot be written; the id is then still usable for this run.
  bool Open(const std::filesystem::path& dataDir, std::optional<uint64_t> seed = std::nullopt);

  // 32 lower-case hex digits; "Null" before Open, the game's word for an unknown id.
  const std::string& uniqueId() const { return id_; }

  // "ar_EG.UTF-8" -> {"ar", "EG"}; "zh-TW" -> {"zh", "TW"}; "sr_RS@latin" -> {"sr", "RS"}.
  // Anything that is not a language code gives an empty language.
  static Locale ParseLocale(std::string_view text);
  // The locale of the environment: the first set of LC_ALL, LC_MESSAGES, LANG.
  static Locale LocaleFromEnvironment();

  // The system language; read from the environment on first use unless pinned.
  const std::string& language();
  const std::string& region();
  // "zh-TW", or just "ar" without a region; empty when unknown.
  std::string languageTag();
  // The language's English name as the game's language table lists it ("Arabic",
  // "Chinese (traditional)"); "Unknown" for a language it does not list.
  std::string_view languageName();
  static std::string_view LanguageName(const Locale& locale);
  // Replaces the system language ("ar", "zh_TW", "pt-BR"); headless runs pin it.
  void PinLanguage(std::string_view text);

  // The local date and time: the pinned value (moved on by AdvancePinned) when pinned,
  // else the system's wall clock in its time zone.
  LocalDateTime Now() const;
  // Pins the clock from "YYYY-MM-DDTHH:MM:SS" (the --date flag) or from parts. False and no
  // change for anything that is not a real date and time.
  bool PinDate(std::string_view text);
  bool PinDate(const LocalDateTime& at);
  void UnpinDate() { pinned_.reset(); }
  bool datePinned() const { return pinned_.has_value(); }
  // Moves a pinned clock on by real seconds (the app passes unscaled frame time); fractions
  // add up. Does nothing when not pinned or for a negative or non-finite step.
  void AdvancePinned(double seconds);

  // The quit button: the main loop reads the flag and ends the program. Safe from a signal handler.
  void RequestQuit() { quit_.store(true, std::memory_order_relaxed); }
  bool quitRequested() const { return quit_.load(std::memory_order_relaxed); }
  void ClearQuit() { quit_.store(false, std::memory_order_relaxed); }

 private:
  void EnsureLocale();

  std::string id_ = "Null";
  std::optional<Locale> locale_;
  std::optional<LocalDateTime> pinned_;
  double pinnedOffset_ = 0;  // seconds the pinned clock has moved on
  std::atomic<bool> quit_{false};
};

}  // namespace vt
