/*
 * Checks the text forms in which saved values are kept: bounded integers, thousandths, semicolon
 * lists, calendar days and dates spread over several keys. Most tests hand text straight to the
 * SaveForms helpers; the date test alone goes through a Preferences store in a scratch directory.
 * Stderr is captured around malformed input, because a rejected value has to give its fallback and
 * one log line.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/Preferences.h"
#include "game/core/SaveForms.h"
#include "tests/platform/ScratchDir.h"

namespace vt {
namespace {

int Lines(const std::string& s) { return int(std::count(s.begin(), s.end(), '\n')); }

TEST(SaveForms, StoredNumbersOutsideTheirFormLoadTheDefaultWithOneLine) {
  struct Case {
    const char* text;
    int lo, hi;
    int want;
    int lines;
  };
  // The default 7 lies outside the range 0 to 1 and still comes back for "2": a rejected text
  // gives the default as it is, not a value clamped to the bounds.
  const Case cases[] = {
      {"1234", 0, SaveForms::kMaxInt, 1234, 0},
      {"0042", 0, SaveForms::kMaxInt, 42, 0},
      {"2147483647", 0, SaveForms::kMaxInt, 2147483647, 0},
      {"", 0, SaveForms::kMaxInt, 7, 0},  // missing: the default, quietly
      {"2147483648", 0, SaveForms::kMaxInt, 7, 1},
      {"99999999999999999999", 0, SaveForms::kMaxInt, 7, 1},
      {"-5", 0, SaveForms::kMaxInt, 7, 1},
      {"1.5", 0, SaveForms::kMaxInt, 7, 1},
      {"12a", 0, SaveForms::kMaxInt, 7, 1},
      {" 3", 0, SaveForms::kMaxInt, 7, 1},
      {"2", 0, 1, 7, 1},  // a switch is 0 or 1
      {"101", 0, 100, 7, 1},
      {"100", 0, 100, 100, 0},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    int got = SaveForms::LoadInt("SaveTest", c.text, 7, c.lo, c.hi);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(got, c.want) << '"' << c.text << '"';
    EXPECT_EQ(Lines(log), c.lines) << '"' << c.text << "\": " << log;
    // The line has to name the key, or the log would not tell which stored value was dropped.
    if (c.lines) {
      EXPECT_NE(log.find("SaveTest"), std::string::npos) << log;
    }
  }
}

TEST(SaveForms, ThousandthsKeepTheirSign) {
  EXPECT_FLOAT_EQ(SaveForms::LoadThousandths("k", "-2500", 0), -2.5f);
  EXPECT_FLOAT_EQ(SaveForms::LoadThousandths("k", "1234", 0), 1.234f);
  EXPECT_FLOAT_EQ(SaveForms::LoadThousandths("k", "0", 9), 0.0f);
  EXPECT_EQ(SaveForms::ThousandthsText(-2.5f), "-2500");
  EXPECT_EQ(SaveForms::ThousandthsText(1.2344f), "1234");
  // -0.0004 is -0.4 thousandths and rounds to zero, which must be written without a minus sign.
  EXPECT_EQ(SaveForms::ThousandthsText(-0.0004f), "0");
  // Half a thousandth is the most that rounding to whole thousandths can lose.
  for (float v : {-123.456f, 0.5f, 77.001f})
    EXPECT_NEAR(SaveForms::LoadThousandths("k", SaveForms::ThousandthsText(v), 0), v, 5e-4f);
  testing::internal::CaptureStderr();
  EXPECT_FLOAT_EQ(SaveForms::LoadThousandths("k", "--5", 3), 3.0f);
  EXPECT_FLOAT_EQ(SaveForms::LoadThousandths("k", "-", 3), 3.0f);
  EXPECT_EQ(Lines(testing::internal::GetCapturedStderr()), 2);
}

TEST(SaveForms, ListsKeepEveryPart) {
  using L = std::vector<std::string>;
  // Two separators in a row enclose an empty part, and a lone separator has one on each side;
  // dropping them would shift later parts.
  const std::pair<const char*, L> cases[] = {
      {"003;018", {"003", "018"}}, {"001", {"001"}}, {"", {}}, {"a;;b", {"a", "", "b"}}, {";", {"", ""}}};
  for (const auto& [text, list] : cases) {
    EXPECT_EQ(SaveForms::SplitList(text), list) << text;
    EXPECT_EQ(SaveForms::JoinList(list), text);
  }
}

TEST(SaveForms, NumberListsNeedTheirCountOfParts) {
  using V = std::vector<int32_t>;
  EXPECT_EQ(SaveForms::LoadIntList("SaveBonusWinFirst", "1;0;3", 3), V({1, 0, 3}));
  EXPECT_EQ(SaveForms::LoadIntList("SaveBonusWinFirst", "", 3), std::nullopt);
  testing::internal::CaptureStderr();
  EXPECT_EQ(SaveForms::LoadIntList("SaveBonusWinFirst", "1;0", 3), std::nullopt);
  EXPECT_EQ(SaveForms::LoadIntList("SaveBonusWinFirst", "1;x;3", 3), std::nullopt);
  // All three parts are numbers here; the 2 outside 0 to 1 is enough to refuse the whole list.
  EXPECT_EQ(SaveForms::LoadIntList("SaveBonusWinFirst", "2;0;0", 3, 0, 1), std::nullopt);
  EXPECT_EQ(Lines(testing::internal::GetCapturedStderr()), 3);
}

TEST(SaveForms, TheStartDayComparesByCalendarDay) {
  LocalDateTime today = *LocalDateTime::Make(2026, 12, 4, 23, 59, 59);
  EXPECT_EQ(SaveForms::DayText(today), "4;12;2026");
  EXPECT_TRUE(SaveForms::SameDay("SaveOldDay", "4;12;2026", today));
  // The day comes first: 12;4;2026 is 12 April, not 4 December.
  EXPECT_FALSE(SaveForms::SameDay("SaveOldDay", "12;4;2026", today));
  EXPECT_FALSE(SaveForms::SameDay("SaveOldDay", "4;12;2025", today));
  EXPECT_FALSE(SaveForms::SameDay("SaveOldDay", "", today));
}

TEST(SaveForms, StoredDatesRoundTripAndFillMissingPartsFromNow) {
  ScratchDir dir;
  Preferences prefs;
  ASSERT_TRUE(prefs.Open(dir / "preferences.db"));
  LocalDateTime then = *LocalDateTime::Make(2026, 2, 28, 7, 5, 9);
  LocalDateTime now = *LocalDateTime::Make(2026, 12, 24, 10, 0, 0);
  ASSERT_TRUE(SaveForms::SaveNewDateTime(prefs, "GetKey", then));
  EXPECT_EQ(prefs.GetInt("GetKeyMonth"), 2);
  EXPECT_EQ(prefs.GetInt("GetKeySecond"), 9);
  EXPECT_EQ(SaveForms::LoadOldDateTime(prefs, "GetKey", now), then);
  EXPECT_EQ(SaveForms::LoadOldDateTime(prefs, "GetSkis", now), now) << "never stored: now";

  // Only the hour is missing now, so 28 February 07:05:09 reads as 10:05:09 on the same day.
  prefs.DeleteKey("GetKeyHour");
  LocalDateTime mixed = then;
  mixed.hour = now.hour;
  EXPECT_EQ(SaveForms::LoadOldDateTime(prefs, "GetKey", now), mixed);

  // Unlike a missing part, an impossible day makes the whole date fall back to now.
  prefs.SetInt("GetKeyDay", 31);  // no 31 February
  testing::internal::CaptureStderr();
  EXPECT_EQ(SaveForms::LoadOldDateTime(prefs, "GetKey", now), now);
  EXPECT_EQ(Lines(testing::internal::GetCapturedStderr()), 1);
}

}  // namespace
}  // namespace vt
