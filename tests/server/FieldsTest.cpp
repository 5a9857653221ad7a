/*
 * Checks the rules that turn request text into values: cleaning names and avatars, checking
 * countries, counts and device ids, decoding a form body, and the UTC day and week arithmetic. The
 * functions are called directly, with no server or database. Refused input gives an empty result
 * or false, while a name or avatar that is merely empty becomes the text "Null".
 */
#include <gtest/gtest.h>

#include "server/Calendar.h"
#include "server/Fields.h"
#include "server/Form.h"

namespace vt::server {
namespace {

TEST(Fields, NamesLoseTagsSeparatorsAndControlCharacters) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"Ann", "Ann"},           {"<color=#ff0000>Red</color>", "Red"},
      {"a;b,c", "abc"},         {"two\r\nlines\t!", "twolines!"},
      {"  <b></b>  ", "Null"},  {"", "Null"},
      {"1 < 2", "1"},  // an open tag swallows the rest
      {"Zoë 日本", "Zoë 日本"},
  };
  // value_or turns a refusal into visible text, so it shows up as a mismatch.
  for (const auto& c : cases) EXPECT_EQ(CleanName(c.in).value_or("<refused>"), c.out) << c.in;
  // An overlong name is refused, not cut to fit.
  EXPECT_FALSE(CleanName(std::string(kMaxNameBytes + 1, 'a')));
}

TEST(Fields, AvatarsAreHttpAddressesOrNull) {
  EXPECT_EQ(CleanAvatar(""), "Null");
  EXPECT_EQ(CleanAvatar("https://x.example/a.jpg"), "https://x.example/a.jpg");
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "http://", "http://a b", "http://a;b",
                          "http://a\nb", "http://a,b", "http://a\"b"})
    EXPECT_FALSE(CleanAvatar(bad)) << bad;
  EXPECT_FALSE(CleanAvatar("http://" + std::string(kMaxAvatarBytes, 'a')));
}

TEST(Fields, CountriesCountsAndDeviceIds) {
  for (const char* good : {"DE", "JP", "Null"}) EXPECT_TRUE(IsCountry(good)) << good;
  for (const char* bad : {"de", "D", "DEU", "", "null", "D1"}) EXPECT_FALSE(IsCountry(bad)) << bad;
  EXPECT_EQ(ParseCount("0", 10), 0);
  EXPECT_EQ(ParseCount("10", 10), 10);
  // 11 is one past the limit given; the last value does not even fit in int64_t.
  for (const char* bad : {"", "-1", "11", "1.5", "1e3", " 1", "0x1", "9999999999999999999"})
    EXPECT_FALSE(ParseCount(bad, 10)) << bad;
  EXPECT_TRUE(IsDeviceId("a1b2-c3"));
  for (const char* bad : {"", "Null", "a b", "a\nb"}) EXPECT_FALSE(IsDeviceId(bad)) << bad;
}

TEST(Form, ParsesStrictly) {
  auto form = Form::Parse("table=useCorvalin&name=A%20b+c&empty=&flag", 64);
  ASSERT_TRUE(form);
  EXPECT_EQ(*form->Get("table"), "useCorvalin");
  EXPECT_EQ(*form->Get("name"), "A b c");
  EXPECT_EQ(*form->Get("empty"), "");
  EXPECT_EQ(*form->Get("flag"), "");
  EXPECT_EQ(form->Get("missing"), nullptr);
  // A repeated name, broken escapes, a zero byte, an empty name, and bytes that are not valid
  // UTF-8: a wrong continuation, a surrogate and an overlong slash.
  for (const char* bad : {"a=1&a=2", "a=%zz", "a=%4", "a=%00", "a=%C3%28", "a=%ED%A0%80", "=1", "a=%C0%AF"})
    EXPECT_FALSE(Form::Parse(bad, 64)) << bad;
  EXPECT_FALSE(Form::Parse("a=" + std::string(65, 'x'), 64));
  std::string many;
  for (size_t i = 0; i <= Form::kMaxFields; ++i) many += "f" + std::to_string(i) + "=1&";
  EXPECT_FALSE(Form::Parse(many, 64));
}

TEST(Calendar, WeeksTurnOnMondayMidnightUtc) {
  const int64_t monday = 1766966400;  // 2025-12-29 00:00:00 UTC
  EXPECT_EQ(WeekNumber(monday) - WeekNumber(monday - 1), 1);
  EXPECT_EQ(WeekStart(WeekNumber(monday)), monday);
  EXPECT_EQ(SecondsLeftInWeek(monday), kSecondsPerWeek);
  EXPECT_EQ(SecondsLeftInWeek(monday - 1), 1);
  // Week 0 starts on Monday 1970-01-05, so the division must round down, not toward zero.
  EXPECT_EQ(WeekNumber(0), -1);  // 1970-01-01 was a Thursday
  EXPECT_EQ(DayText(DayNumber(monday)), "2025-12-29");
  EXPECT_EQ(DayText(DayNumber(951782400)), "2000-02-29");
  EXPECT_EQ(DayText(-1), "1969-12-31");
}

}  // namespace
}  // namespace vt::server
