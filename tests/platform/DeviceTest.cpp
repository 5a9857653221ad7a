/*
 * Checks what the game learns from its machine: a stored id, language, date and data folder. Files
 * go to scratch directories and environment variables are changed through EnvGuard, so a test
 * neither depends on the player's own settings nor leaves changes behind. Device takes its id from
 * the directory given to Open, its language from a pin or the locale variables, and its date from
 * a pin or the real clock. LocalDateTime supplies the calendar arithmetic, tested on its own with
 * fixed values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>

#include "engine/platform/DataDir.h"
#include "engine/platform/Device.h"
#include "engine/platform/LocalDateTime.h"
#include "tests/platform/ScratchDir.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

// Sets or clears environment variables for one scope and puts the old values back.
class EnvGuard {
 public:
  void Set(const char* name, const char* value) {
    // Only the first Set of a name saves the old value; a later one would save the test's own
    // value and restore that instead.
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      // Copied into a string, because the pointer from getenv may go stale once the variable is
      // changed. nullopt means it was unset, which differs from set but empty.
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvGuard() {
    for (auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// Exactly 32 hex digits in lower case. The cast matters because isdigit is undefined for a
// negative char.
bool IsId(const std::string& s) {
  return s.size() == 32 && std::all_of(s.begin(), s.end(), [](char c) {
           return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
         });
}

TEST(Device, UniqueIdIsStablePerDataDirAndDiffersBetweenThem) {
  ScratchDir one, two;
  Device a;
  // Before Open the id is the literal text "Null", not an empty string.
  EXPECT_EQ(a.uniqueId(), "Null");
  ASSERT_TRUE(a.Open(one.path()));
  EXPECT_TRUE(IsId(a.uniqueId())) << a.uniqueId();

  Device again;
  ASSERT_TRUE(again.Open(one.path()));
  // A separate Device gets the same id, so it must come from the directory and not from the
  // object.
  EXPECT_EQ(again.uniqueId(), a.uniqueId());

  Device other;
  ASSERT_TRUE(other.Open(two.path()));
  EXPECT_NE(other.uniqueId(), a.uniqueId());
}

TEST(Device, SeededIdIsRepeatableAndAStoredIdWinsOverTheSeed) {
  ScratchDir one, two;
  Device a, b;
  ASSERT_TRUE(a.Open(one.path(), 7));
  ASSERT_TRUE(b.Open(two.path(), 7));
  EXPECT_EQ(a.uniqueId(), b.uniqueId());
  EXPECT_TRUE(IsId(a.uniqueId()));

  Device c;
  // The directory already holds the id made from seed 7, so seed 8 has no effect.
  ASSERT_TRUE(c.Open(one.path(), 8));
  EXPECT_EQ(c.uniqueId(), a.uniqueId());
}

TEST(Device, DamagedIdFileIsReplacedAndTheNewIdKept) {
  ScratchDir d;
  // The temporary stream closes at the end of this statement, so the text is on disk before Open
  // reads it.
  std::ofstream(d / "device-id") << "not-an-id\n";
  Device a;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(a.Open(d.path()));
  testing::internal::GetCapturedStderr();
  ASSERT_TRUE(IsId(a.uniqueId()));
  Device b;
  ASSERT_TRUE(b.Open(d.path()));
  EXPECT_EQ(b.uniqueId(), a.uniqueId());

  // An id written by hand in capitals is the same id.
  std::ofstream(d / "device-id") << "0123456789ABCDEF0123456789ABCDEF";
  Device c;
  ASSERT_TRUE(c.Open(d.path()));
  EXPECT_EQ(c.uniqueId(), "0123456789abcdef0123456789abcdef");
}

TEST(Device, LanguageAndRegionFromLocaleStrings) {
  struct Case {
    const char* locale;
    const char* language;
    const char* region;
    const char* name;
  };
  // The rows cover both separators, either letter case, and a codeset or modifier that is dropped:
  // "EN_us" gives en and US. A code without a known name keeps its code but is named "Unknown", as
  // with fil; text that is no language code loses its region too, as with "12_US".
  const Case cases[] = {
      {"ar_EG.UTF-8", "ar", "EG", "Arabic"},
      {"zh_TW", "zh", "TW", "Chinese (traditional)"},
      {"zh_CN.GB2312", "zh", "CN", "Chinese (simplified)"},
      {"zh-Hant-HK", "zh", "HK", "Chinese (traditional)"},
      {"zh", "zh", "", "Chinese"},
      {"pt-BR", "pt", "BR", "Portuguese"},
      {"EN_us", "en", "US", "English"},
      {"sr_RS@latin", "sr", "RS", "Serbian"},
      {"de_DE@euro", "de", "DE", "German"},
      {"es_419", "es", "419", "Spanish"},
      {"iw_IL", "iw", "IL", "Hebrew"},
      {"fil_PH", "fil", "PH", "Unknown"},
      {"ja", "ja", "", "Japanese"},
      {"C", "", "", "Unknown"},
      {"C.UTF-8", "", "", "Unknown"},
      {"POSIX", "", "", "Unknown"},
      {"", "", "", "Unknown"},
      {"english", "", "", "Unknown"},
      {"12_US", "", "", "Unknown"},
      {"fr_", "fr", "", "French"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    Device::Locale l = Device::ParseLocale(c.locale);
    EXPECT_EQ(l.language, c.language);
    EXPECT_EQ(l.region, c.region);
    // Takes the whole locale, since the language alone cannot tell the two Chinese scripts apart:
    // zh with TW is traditional, with CN simplified, and with neither just "Chinese".
    EXPECT_EQ(Device::LanguageName(l), c.name);
  }
}

TEST(Device, LanguageComesFromTheFirstSetLocaleVariable) {
  struct Case {
    const char* all;
    const char* messages;
    const char* lang;
    const char* tag;
  };
  // The columns stand in order of precedence. nullptr clears the variable, so the locale of the
  // machine running the test cannot leak in.
  const Case cases[] = {
      {"ja_JP.UTF-8", "fr_FR", "de_DE", "ja-JP"},
      {"", "fr_FR", "de_DE", "fr-FR"},  // empty counts as unset
      {nullptr, nullptr, "de_DE.UTF-8", "de-DE"},
      {nullptr, nullptr, "ko", "ko"},
      {nullptr, nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " "
                                    << (c.lang ? c.lang : "-"));
    EnvGuard env;
    env.Set("LC_ALL", c.all);
    env.Set("LC_MESSAGES", c.messages);
    env.Set("LANG", c.lang);
    Device d;
    // The tag joins language and region with a hyphen and drops the codeset: "ja_JP.UTF-8" becomes
    // "ja-JP".
    EXPECT_EQ(d.languageTag(), c.tag);
  }
  // A pinned language beats the environment.
  EnvGuard env;
  env.Set("LC_ALL", "ja_JP");
  Device d;
  d.PinLanguage("ar_EG");
  EXPECT_EQ(d.language(), "ar");
  EXPECT_EQ(d.region(), "EG");
  EXPECT_EQ(d.languageName(), "Arabic");
}

TEST(Device, PinnedDateIsReturnedAsPinnedAndMovesOnOnlyWhenAdvanced) {
  Device d;
  EXPECT_FALSE(d.datePinned());
  ASSERT_TRUE(d.PinDate("2026-12-24T10:00:00"));
  LocalDateTime t = d.Now();
  EXPECT_EQ(t.ToString(), "2026-12-24T10:00:00");
  EXPECT_EQ(t.year, 2026);
  EXPECT_EQ(t.month, 12);
  EXPECT_EQ(t.day, 24);
  EXPECT_EQ(t.hour, 10);
  EXPECT_EQ(t.minute, 0);
  EXPECT_EQ(t.second, 0);
  EXPECT_EQ(t.weekday, 4);  // a Thursday
  EXPECT_EQ(d.Now(), t);    // a pinned clock does not run by itself

  ASSERT_TRUE(d.PinDate("2026-12-31T23:59:58"));
  // 0.6 + 0.6 = 1.2, so one whole second has passed and 58 becomes 59.
  d.AdvancePinned(0.6);
  d.AdvancePinned(0.6);  // fractions add up to one second
  EXPECT_EQ(d.Now().ToString(), "2026-12-31T23:59:59");
  d.AdvancePinned(1.0);
  EXPECT_EQ(d.Now().ToString(), "2027-01-01T00:00:00");
  // Monday is 1 in this numbering, so this Friday is 5.
  EXPECT_EQ(d.Now().weekday, 5);
  // A negative or NaN step is ignored; it must not move the date back or spoil it.
  d.AdvancePinned(-100);
  d.AdvancePinned(std::nan(""));
  EXPECT_EQ(d.Now().ToString(), "2027-01-01T00:00:00");

  // Bad text changes nothing.
  for (const char* bad : {"2026-02-29T00:00:00", "2026-13-01T00:00:00", "2026-12-24 10:00:00",
                          "2026-12-24T24:00:00", "2026-12-24T10:00:60", "2026-12-24T10:00", "", "soon"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(d.PinDate(bad));
    EXPECT_EQ(d.Now().ToString(), "2027-01-01T00:00:00");
  }
  d.UnpinDate();
  EXPECT_FALSE(d.datePinned());
  LocalDateTime now = d.Now();
  EXPECT_GE(now.year, 2024);
  // The real time cannot be compared with a fixed value, so its fields go back through Make, which
  // must accept them as a valid date.
  EXPECT_TRUE(LocalDateTime::Make(now.year, now.month, now.day, now.hour, now.minute, now.second));
}

TEST(LocalDateTime, CalendarArithmetic) {
  struct Case {
    const char* text;
    int64_t seconds;
    int weekday;
  };
  // Seconds count from the start of 1970 with no time zone. Before that, days must round down: -1
  // belongs to the day before, a Wednesday (3), whereas plain integer division would put it on day
  // 0, a Thursday (4).
  const Case cases[] = {
      {"1970-01-01T00:00:00", 0, 4},
      {"1969-12-31T23:59:59", -1, 3},
      {"2000-02-29T12:00:00", 951825600, 2},
      {"2000-03-01T00:00:00", 951868800, 3},
      {"2024-02-29T23:59:59", 1709251199, 4},
      {"2100-03-01T00:00:00", 4107542400, 1},
      {"0001-01-01T00:00:00", -62135596800, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto t = LocalDateTime::Parse(c.text);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->civilSeconds(), c.seconds);
    EXPECT_EQ(t->weekday, c.weekday);
    EXPECT_EQ(LocalDateTime::FromCivilSeconds(c.seconds), *t);
  }
  EXPECT_FALSE(LocalDateTime::Parse("2100-02-29T00:00:00"));  // not a leap year
  // Divisible by 400, so a leap year, unlike 2100, which is divisible only by 100.
  EXPECT_TRUE(LocalDateTime::Parse("2400-02-29T00:00:00"));
  // Out-of-range seconds are clamped to the first or last moment of years 1 to 9999.
  EXPECT_EQ(LocalDateTime::FromCivilSeconds(INT64_MAX).ToString(), "9999-12-31T23:59:59");
  EXPECT_EQ(LocalDateTime::FromCivilSeconds(INT64_MIN).ToString(), "0001-01-01T00:00:00");
}

TEST(Device, QuitIsAFlagTheLoopReads) {
  Device d;
  EXPECT_FALSE(d.quitRequested());
  // Only raises the flag; the process goes on, and leaving is up to whoever reads it.
  d.RequestQuit();
  EXPECT_TRUE(d.quitRequested());
}

TEST(DataDir, ResolvesOverrideThenXdgThenHome) {
  EnvGuard env;
  env.Set("XDG_DATA_HOME", "/xdg/data");
  env.Set("HOME", "/home/player");
  // A given directory is used as it is; the "voltrush" folder is added only to the XDG and HOME
  // defaults.
  EXPECT_EQ(DataDir::Resolve("/given/dir"), fs::path("/given/dir"));
  EXPECT_EQ(DataDir::Resolve(), fs::path("/xdg/data/voltrush"));
  env.Set("XDG_DATA_HOME", "relative/data");  // not absolute: ignored
  EXPECT_EQ(DataDir::Resolve(), fs::path("/home/player/.local/share/voltrush"));
  env.Set("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(DataDir::Resolve(), fs::path("/home/player/.local/share/voltrush"));
}

TEST(DataDir, CreatesNestedDirectoriesAndReportsWhatItCannot) {
  ScratchDir d;
  EnvGuard env;
  env.Set("XDG_DATA_HOME", (d / "xdg").c_str());
  std::string error;
  // An empty override counts as none, so the path comes from XDG_DATA_HOME. Neither of its last
  // two folders exists yet.
  fs::path made = DataDir::Create({}, &error);
  EXPECT_EQ(made, d / "xdg" / "voltrush");
  EXPECT_TRUE(fs::is_directory(made));

  // A plain file in the middle of the path makes creation fail even for root, whom file
  // permissions would not stop.
  std::ofstream(d / "file") << "x";
  // Failure shows as an empty path, with the reason in error.
  EXPECT_TRUE(DataDir::Create((d / "file" / "sub").string(), &error).empty());
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

}  // namespace
}  // namespace vt
