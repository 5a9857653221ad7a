/*
 * Checks the parser that turns tagged text into plain text plus spans of colour, weight and size.
 * Parse strips the tags it accepts and leaves malformed ones in the text as characters. Spans are
 * byte ranges into the stripped text, not into the input, so the tests look up styles by position
 * in the plain text.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/text/RichText.h"

namespace vt {
namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{1, 0, 0, 1};

// The colour of the span holding a byte of the plain text.
Color ColorAt(const RichText& rt, size_t byte) {
  for (const TextSpan& s : rt.spans())
    if (byte >= s.begin && byte < s.end) return s.color;
  // Reached when no span holds the byte. ADD_FAILURE records the error without leaving the
  // function, which still has to return a colour.
  ADD_FAILURE() << "byte " << byte << " outside every span";
  return {};
}

TEST(RichTextTest, ColourFormatsAndNames) {
  // In the short forms each digit is doubled, so the 8 in "#0f08" becomes 0x88, or 136 / 255.
  // Without alpha digits the alpha is 1. A pair of quotes round the value is dropped, and "Yellow"
  // is found despite its capital.
  struct Case {
    const char* value;
    Color expected;
  } cases[] = {
      {"#f00", kRed},
      {"#0f08", {0, 1, 0, 0x88 / 255.0f}},
      {"#00F4FF", {0, 0xF4 / 255.0f, 1, 1}},
      {"#00F4FFFF", {0, 0xF4 / 255.0f, 1, 1}},
      {"#11223344", {0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 0x44 / 255.0f}},
      {"\"#ffcc00\"", {1, 0xcc / 255.0f, 0, 1}},
      {"red", kRed},
      {"Yellow", {1, 1, 0, 1}},
      {"orange", {1, 0xa5 / 255.0f, 0, 1}},
      {"green", {0, 0x80 / 255.0f, 0, 1}},
      {"white", kWhite},
  };
  for (const Case& c : cases) {
    // The value 9 lies outside the colour range, so a channel that the parser leaves unset fails
    // the comparison.
    Color got{9, 9, 9, 9};
    ASSERT_TRUE(RichText::ParseColor(c.value, got)) << c.value;
    EXPECT_NEAR(got.r, c.expected.r, 1e-6) << c.value;
    EXPECT_NEAR(got.g, c.expected.g, 1e-6) << c.value;
    EXPECT_NEAR(got.b, c.expected.b, 1e-6) << c.value;
    EXPECT_NEAR(got.a, c.expected.a, 1e-6) << c.value;
  }
  // The bad values have 0, 2, 5 or 7 digits, a digit that is not hexadecimal, a name with extra
  // letters, or a quote that is not closed.
  for (const char* bad : {"", "#", "#12", "#12345", "#1234567", "#ggg", "reddish", "#ff00zz", "\"red"}) {
    Color got;
    EXPECT_FALSE(RichText::ParseColor(bad, got)) << bad;
  }
}

TEST(RichTextTest, TagsAreStrippedAndColourTheRightCharacters) {
  RichText rt;
  rt.Parse("a<color=#ff0000>bc</color>d<color=yellow>e<color=#00f>f</color>g</color>h", kWhite);
  EXPECT_EQ(rt.text(), "abcdefgh");
  const Color yellow{1, 1, 0, 1}, blue{0, 0, 1, 1};
  // One entry for each letter from a to h. Closing the blue inside the yellow returns g to yellow,
  // not to the base colour.
  const Color expected[] = {kWhite, kRed, kRed, kWhite, yellow, blue, yellow, kWhite};
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(ColorAt(rt, i), expected[i]) << "char " << i;
  // Spans cover the text in order without gaps or repeats.
  uint32_t at = 0;
  // Starting each span where the last one ended rules out gaps and overlaps, and the last end must
  // reach the text size, 8.
  for (const TextSpan& s : rt.spans()) {
    EXPECT_EQ(s.begin, at);
    EXPECT_LT(s.begin, s.end);
    at = s.end;
  }
  EXPECT_EQ(at, rt.text().size());
}

TEST(RichTextTest, BoldSizeAndCrossedOrOpenTags) {
  RichText rt;
  rt.Parse("<b>x<size=40>y</b>z</size><color=red>open", kWhite);
  ASSERT_EQ(rt.text(), "xyzopen");
  auto spanAt = [&](size_t byte) {
    for (const TextSpan& s : rt.spans())
      if (byte >= s.begin && byte < s.end) return s;
    return TextSpan{};
  };
  EXPECT_TRUE(spanAt(0).bold);
  // Size 0 means that no size tag applies at this byte.
  EXPECT_EQ(spanAt(0).size, 0);
  EXPECT_TRUE(spanAt(1).bold);
  EXPECT_EQ(spanAt(1).size, 40);
  EXPECT_FALSE(spanAt(2).bold) << "</b> closes the bold even though <size> opened inside it";
  EXPECT_EQ(spanAt(2).size, 40);
  EXPECT_EQ(spanAt(3).size, 0);
  EXPECT_EQ(spanAt(6).color, kRed) << "an unclosed tag runs to the end";
}

TEST(RichTextTest, MalformedTagsStayInTheText) {
  // A rejected tag is kept letter for letter, while a valid one inside it still works:
  // "<color=<b>red>" loses its <b>, and the "<color=red>" that remains is not parsed again. Each
  // broken UTF-8 byte becomes one U+FFFD, so the two bytes of a cut-off character give two.
  struct Case {
    const char* tagged;
    const char* plain;
  } cases[] = {
      {"<color=#ggg>x</color>", "<color=#ggg>x</color>"},
      {"<color=red", "<color=red"},
      {"x</b>", "x</b>"},
      {"<size=abc>y</size>", "<size=abc>y</size>"},
      {"<size=-3>y", "<size=-3>y"},
      {"<size=12px>y", "<size=12px>y"},
      {"<color=>z", "<color=>z"},
      {"<>", "<>"},
      {"<unknown>w</unknown>", "<unknown>w</unknown>"},
      {"a < b > c", "a < b > c"},
      {"<<b>>", "<>"},
      {"<color=<b>red>", "<color=red>"},
      {"<", "<"},
      {">", ">"},
      {"\xff\xfe", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"a\xE6\x97", "a\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  // One object is reused for all the cases, so Parse must discard the text of the call before.
  RichText rt;
  for (const Case& c : cases) {
    rt.Parse(c.tagged, kWhite);
    EXPECT_EQ(rt.text(), c.plain) << c.tagged;
  }
  rt.Parse("<color=red>x</color>", kWhite, false);
  EXPECT_EQ(rt.text(), "<color=red>x</color>") << "tags off: literal";
  EXPECT_EQ(ColorAt(rt, 0), kWhite);
}

TEST(RichTextTest, NestingBeyondTheLimitShowsTheExtraTags) {
  std::string deep;
  // The first kMaxDepth tags are accepted and the three beyond them stay as text, with the bold
  // still in force on the x.
  for (int i = 0; i < RichText::kMaxDepth + 3; ++i) deep += "<b>";
  deep += "x";
  RichText rt;
  rt.Parse(deep, kWhite);
  EXPECT_EQ(rt.text(), "<b><b><b>x");
  EXPECT_TRUE(rt.spans().back().bold);
}

}  // namespace
}  // namespace vt
