/*
 * Checks how text becomes lines and glyph quads: measuring, wrapping in several scripts,
 * alignment, tag colours and odd input. Expected widths come from MeasureWidth with the same face
 * and size, so the tests do not hard-code font metrics. A layout holds byte ranges and positions,
 * while the stripped text they refer to stays in the layouter until its next use. Lines and ranges
 * have to be read with that in mind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/text/TextLayouter.h"
#include "tests/text/TextFixture.h"

namespace vt {
namespace {

class TextLayouterTest : public TextFixture {
 protected:
  // Cuts the line ranges out of the layouter's plain text, which belongs to its latest call. The
  // layout passed in must therefore be the one just made, before the layouter is given other text.
  std::vector<std::string> Lines(const TextLayout& layout) const {
    std::vector<std::string> out;
    for (const TextLine& l : layout.lines)
      out.push_back(layouter_->plainText().substr(l.begin, l.end - l.begin));
    return out;
  }
  using Strings = std::vector<std::string>;
};

TEST_F(TextLayouterTest, MeasureWidthIgnoresTagsAndTakesTheWidestLine) {
  FaceId face = Face(0);
  float plain = layouter_->MeasureWidth("Tap to play", face, 30);
  EXPECT_GT(plain, 0);
  EXPECT_FLOAT_EQ(layouter_->MeasureWidth("Tap <color=#00F4FFFF>to</color> play", face, 30), plain);
  // The second line, "Tap", is narrower than the first, so the result equals the width of the
  // first line alone.
  EXPECT_FLOAT_EQ(layouter_->MeasureWidth("Tap to play\nTap", face, 30), plain);
  EXPECT_FLOAT_EQ(layouter_->MeasureWidth("", face, 30), 0.0f);
  EXPECT_FLOAT_EQ(layouter_->MeasureWidth("Tap", kNoFace, 30), 0.0f);

  Vec2 two = layouter_->Measure("a\nb", Style(face, 30), 0);
  Vec2 one = layouter_->Measure("a", Style(face, 30), 0);
  // Height is the number of lines times the line height. Below, "a\n\nb" counts as three lines,
  // and "\r\n" as a single break.
  EXPECT_FLOAT_EQ(two.y, 2 * one.y);
  EXPECT_FLOAT_EQ(layouter_->Measure("a\n\nb", Style(face, 30), 0).y, 3 * one.y) << "blank lines count";
  EXPECT_FLOAT_EQ(layouter_->Measure("a\r\nb", Style(face, 30), 0).y, 2 * one.y);
}

TEST_F(TextLayouterTest, WrapsAtSpacesWithinTheWidth) {
  FaceId face = Face(0, FontRole::Body);
  float two = layouter_->MeasureWidth("aaa bbb", face, 24);
  TextLayout layout;
  // The extra pixel keeps rounding from pushing out a pair that just fits. Three words are too
  // wide, so the lines hold two words each and the "e" is left over.
  layouter_->Layout("aaa bbb ccc ddd e", Style(face, 24), two + 1, 200, layout);
  EXPECT_EQ(Lines(layout), (Strings{"aaa bbb", "ccc ddd", "e"}));
  for (const TextLine& l : layout.lines) EXPECT_LE(l.width, two + 1);
  ASSERT_EQ(layout.lines.size(), 3u);
  EXPECT_GT(layout.lines[1].baseline, layout.lines[0].baseline);
  // The distance between baselines is the height of a line, so lines of one style stack without
  // extra space.
  EXPECT_FLOAT_EQ(layout.lines[2].baseline - layout.lines[1].baseline, layout.lines[0].height);

  // Runs of spaces vanish at the break; a word longer than the box breaks between its letters.
  layouter_->Layout("aaa    bbb", Style(face, 24), layouter_->MeasureWidth("aaa ", face, 24), 200, layout);
  EXPECT_EQ(Lines(layout), (Strings{"aaa", "bbb"}));
  // The box has room for four letters, so ten letters without a space break as 4 + 4 + 2.
  float four = layouter_->MeasureWidth("mmmm", face, 24);
  layouter_->Layout("mmmmmmmmmm", Style(face, 24), four + 1, 200, layout);
  EXPECT_EQ(Lines(layout), (Strings{"mmmm", "mmmm", "mm"}));

  // Wrapping off, or no width: one line.
  TextStyle noWrap = Style(face, 24);
  // With wrapping off, even a box 10 px wide leaves the words on one line.
  noWrap.wrap = false;
  layouter_->Layout("aaa bbb ccc", noWrap, 10, 200, layout);
  EXPECT_EQ(layout.lines.size(), 1u);
  layouter_->Layout("aaa bbb ccc", Style(face, 24), 0, 200, layout);
  EXPECT_EQ(layout.lines.size(), 1u);
}

TEST_F(TextLayouterTest, CjkBreaksBetweenCharactersButNotBeforeClosingPunctuation) {
  FaceId face = Face(Index("JP"));
  float three = layouter_->MeasureWidth("日本語", face, 24);
  TextLayout layout;
  // Three ideographs fit in a line and a break is allowed between any two of these, so ten
  // characters break as 3 + 3 + 3 + 1.
  layouter_->Layout("日本語中文日本語中文", Style(face, 24), three + 1, 300, layout);
  EXPECT_EQ(Lines(layout), (Strings{"日本語", "中文日", "本語中", "文"}));

  // By width alone the break would come after the third character and put the full stop at the
  // start of the next line. The third character moves down with it instead, which leaves two on
  // the first line.
  layouter_->Layout("日本語。中文", Style(face, 24), three + 1, 300, layout);
  // With a start position of 0, rfind looks for the mark at the beginning of the line only, and
  // returns 0 if it is there.
  for (const std::string& line : Lines(layout)) EXPECT_NE(line.rfind("。", 0), 0u) << line;
  EXPECT_EQ(Lines(layout).front(), "日本");

  // Korean words, and a Latin word among ideographs, wrap too.
  layouter_->Layout("한국어 한국어", Style(Face(Index("KR")), 24),
                    layouter_->MeasureWidth("한국어", Face(Index("KR")), 24) + 1, 300, layout);
  EXPECT_EQ(Lines(layout), (Strings{"한국어", "한국어"}));
}

TEST_F(TextLayouterTest, ArabicWrapsIntoRightToLeftLines) {
  FaceId face = Face(Index("SA"));
  // The string is stored in reading order and the line ranges index that order, so the first line
  // holds the first two words although it is drawn from the right.
  const std::string text = "مرحبا بالعالم مرحبا";
  float word = layouter_->MeasureWidth("مرحبا بالعالم", face, 28);
  TextLayout layout;
  layouter_->Layout(text, Style(face, 28), word + 2, 300, layout);
  EXPECT_EQ(Lines(layout), (Strings{"مرحبا بالعالم", "مرحبا"}));
  for (const TextLine& l : layout.lines) EXPECT_EQ(l.direction, TextDirection::RightToLeft);
}

TEST_F(TextLayouterTest, AlignsEachLineInTheBox) {
  FaceId face = Face(0);
  // x and y multiply the free space. In a box 400 wide, a centred line of width 100 starts at (400
  // - 100) * 0.5 = 150.
  struct Case {
    HAlign align;
    VAlign valign;
    float x;  // of the shorter line, as a fraction of the free width
    float y;  // top of the lines, as a fraction of the free height
  } cases[] = {{HAlign::Left, VAlign::Top, 0, 0},
               {HAlign::Center, VAlign::Middle, 0.5f, 0.5f},
               {HAlign::Right, VAlign::Bottom, 1, 1}};
  const float box = 400, boxH = 300;
  for (const Case& c : cases) {
    TextStyle style = Style(face, 30);
    style.align = c.align;
    style.valign = c.valign;
    TextLayout layout;
    layouter_->Layout("Play\nHigh score", style, box, boxH, layout);
    ASSERT_EQ(layout.lines.size(), 2u);
    // "Play" is the shorter line, and its own free width is used: each line is aligned by itself,
    // not the block as a whole.
    const TextLine& shorter = layout.lines[0];
    EXPECT_NEAR(shorter.x, (box - shorter.width) * c.x, 0.01f);
    // The baseline minus the ascender gives the top of the first line, which is what the vertical
    // alignment places.
    float top = shorter.baseline - fonts().Metrics(face, 30).ascender;
    EXPECT_NEAR(top, (boxH - layout.height) * c.y, 0.01f);
    for (const GlyphQuad& q : layout.quads) {
      // The ink of a glyph may reach slightly past its advance width, hence the tolerance of 2 px
      // on both sides.
      EXPECT_GE(q.x, -2);
      EXPECT_LE(q.x + q.w, box + 2);
    }
  }
}

TEST_F(TextLayouterTest, QuadsCarryTheirTagColours) {
  TextLayout layout;
  TextStyle style = Style(Face(0), 30);
  style.color = {1, 1, 1, 1};
  layouter_->Layout("a<color=#ff0000>bc</color>d<color=yellow>e</color>", style, 0, 0, layout);
  ASSERT_EQ(layout.quads.size(), 5u);
  std::vector<GlyphQuad> q = layout.quads;
  // Sorting by x puts the quads of this single left-to-right line in reading order, so the test
  // does not rely on the order in which they are emitted.
  std::sort(q.begin(), q.end(), [](const GlyphQuad& a, const GlyphQuad& b) { return a.x < b.x; });
  const Color white{1, 1, 1, 1}, red{1, 0, 0, 1}, yellow{1, 1, 0, 1};
  const Color expected[] = {white, red, red, white, yellow};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(q[i].color, expected[i]) << i;

  // The invite note's shape: a coloured tail after plain text, on more than one line.
  layouter_->Layout("Invite friends <color=green>(300 diamonds/ friend)</color>.", style, 200, 0, layout);
  EXPECT_GT(layout.lines.size(), 1u);
  int green = 0;
  for (const GlyphQuad& g : layout.quads) green += g.color == Color{0, 0x80 / 255.0f, 0, 1};
  // The space is left out of the string because it has no ink and gives no quad, which makes 20
  // green quads.
  EXPECT_EQ(green, int(std::string("(300diamonds/friend)").size()));
}

TEST_F(TextLayouterTest, MalformedOrHostileTextStillLaysOut) {
  // Covers bad and unmatched tags, extreme sizes, broken UTF-8, control characters, blank lines
  // and mixed directions. Text made up of tags alone still has to give a line. The literal with
  // \x01 is split because the c after it would be read as another hexadecimal digit.
  const char* inputs[] = {"<color=#ggg>x</color>",
                          "<color=red",
                          "</color></b></size>",
                          "<size=99999>big</size>",
                          "<size=1>tiny",
                          "\xff\xfe\xfd",
                          "\n\n\n",
                          "<b><b><b>",
                          "a\tb\x01"
                          "c",
                          "مرحبا <color=red>abc</color> 日本語"};
  for (const char* text : inputs) {
    TextLayout layout;
    layouter_->Layout(text, Style(Face(0), 24), 100, 100, layout);
    EXPECT_FALSE(layout.lines.empty()) << text;
    for (const GlyphQuad& q : layout.quads) {
      EXPECT_GE(q.u0, 0);
      EXPECT_LE(q.u1, 1);
      EXPECT_GE(q.v0, 0);
      EXPECT_LE(q.v1, 1);
    }
  }
  TextLayout layout;
  layouter_->Layout("<color=#ggg>x", Style(Face(0), 24), 0, 0, layout);
  EXPECT_EQ(layouter_->plainText(), "<color=#ggg>x");
  // The 12 characters of the rejected tag and the x make 13 quads, none of them lost to a space.
  EXPECT_EQ(layout.quads.size(), 13u) << "a malformed tag shows as its characters";
  // The layout still holds the quads of the call before, so with an invalid face it has to be
  // emptied, not just left alone.
  layouter_->Layout("anything", Style(kNoFace, 24), 100, 100, layout);
  EXPECT_TRUE(layout.quads.empty());
  EXPECT_TRUE(layout.lines.empty());
}

TEST_F(TextLayouterTest, VietnameseKeepsItsMarksAboveAndBelow) {
  FaceId vi = Face(Index("VN"), FontRole::Body);
  auto layout = [&](const char* text) {
    TextLayout l;
    layouter_->Layout(text, Style(vi, 40), 0, 0, l);
    return l;
  };
  TextLayout e = layout("e");
  // The letter e has neither ascender nor descender, so the top of its ink marks the x-height from
  // which the marks are measured.
  const float xHeight = InkTop(e), baseline = e.lines[0].baseline;
  // The 1 px margins here and below leave out soft edges and the slight dip of round letters under
  // the baseline, so a plain e counts as 0 on both sides.
  auto above = [&](const char* text) { return InkBeyond(layout(text), xHeight - 1, true); };
  auto below = [&](const char* text) { return InkBeyond(layout(text), baseline + 1, false); };

  EXPECT_EQ(above("e"), 0);
  EXPECT_GT(above("ê"), 0);
  // Noto Sans sets the tone mark at the circumflex's upper right: higher, and more ink.
  EXPECT_GT(above("ế"), above("ê")) << "the tone mark adds to the circumflex";
  // y grows downwards, so the smaller value is the higher mark.
  EXPECT_LT(InkTop(layout("ế")), InkTop(layout("ê")));
  // Typed as e + circumflex + acute, the marks are placed the same way as the composed letter.
  EXPECT_NEAR(double(above("e\xCC\x82\xCC\x81")), double(above("ế")), above("ế") * 0.15);
  EXPECT_EQ(below("e"), 0);
  EXPECT_GT(below("ệ"), 0) << "the dot goes below the baseline";
  // The bytes are U+0323, the dot below, and U+0302, the circumflex: the dot must also land below
  // the baseline when typed as a separate mark.
  EXPECT_GT(below("e\xCC\xA3\xCC\x82"), 0);
  // Capitals, the t and the dots of the i reach above the x-height in both strings, so the two
  // sums are compared with each other and not with 0.
  EXPECT_GT(above("Tiếng Việt"), above("Tieng Viet"));
}
}  // namespace
}  // namespace vt
