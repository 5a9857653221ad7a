// Flags and scripted input: what parses, what is refused and how actions reach the input queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/app/Options.h"
#include "engine/input/InputQueue.h"
#include "engine/platform/Excerpt.h"

namespace vt {
namespace {

// Runs flags and input scripts through the parsers, checks the options, actions and error texts
// that come out, and feeds parsed actions to a queue frame by frame. Parse puts a program name in
// front because ParseOptions takes an argv-style array. Tests that use the "play" label register
// it first, since an unknown label is refused. The arguments are bare pointers, so their strings
// must outlive the call.
ParseResult Parse(std::vector<const char*> args, Options& o) {
  args.insert(args.begin(), "voltrush");
  return ParseOptions(int(args.size()), args.data(), o);
}

TEST(OptionsTest, AcceptsTheDocumentedFlags) {
  Options o;
  ParseResult r =
      Parse({"--headless", "--frames", "600", "--seed", "42", "--data-dir", "/tmp/x", "--dump", "d.json",
             "--date", "2026-12-24T10:00:00", "--window", "1280x720", "--input",
             "30:left, 31:tap 240 400,40:press 1 2,41:move 3 4,42:release 5 6,50:space", "--ads", "twice"},
            o);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames->offset, 600);
  EXPECT_EQ(*o.seed, 42u);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.windowWidth, 1280);
  // The script has a blank after its first comma, so this count and the Tap below also show that a
  // blank before an item does no harm.
  ASSERT_EQ(o.input.size(), 6u);
  EXPECT_EQ(o.input[0].key, Key::Left);
  EXPECT_EQ(o.input[1].kind, ScriptedKind::Tap);
  EXPECT_EQ(o.input[1].x, 240);
  EXPECT_EQ(o.input[4].kind, ScriptedKind::Release);
  EXPECT_EQ(o.input[5].frame.offset, 50);
  EXPECT_EQ(o.ads, "twice");
  EXPECT_FALSE(o.play);
  EXPECT_TRUE(o.tutorial.empty()) << "without the flag the tutorial is as saved";

  Options p;
  ASSERT_TRUE(Parse({"--play", "--tutorial", "no"}, p).ok);
  EXPECT_TRUE(p.play);
  EXPECT_EQ(p.tutorial, "no");
}

TEST(OptionsTest, AcceptsTheEdgesOfEachRange) {
  RegisterFrameLabel("play");
  Options o;
  ParseResult r =
      Parse({"--frames", "play+100000000", "--date", "2024-02-29T23:59:59", "--lang", "zh_TW.UTF-8",
             "--input", "100000000:w,1:a,2:s,3:d,4:enter,5:back,6:tap -480 -800,7:move 960 1600"},
            o);
  ASSERT_TRUE(r.ok) << r.error;
  // The highest offset taken; the refusal test tries 100000001, one past it.
  EXPECT_EQ(o.frames->offset, 100000000);
  EXPECT_EQ(o.input[0].key, Key::W);
  // Pointers may lie up to one whole 480 x 800 frame outside the screen: x from -480 to 960, y
  // from -800 to 1600. The refusal test tries -481 and 1601.
  EXPECT_EQ(o.input[6].x, -480);
  EXPECT_EQ(o.input[7].y, 1600);
  for (const char* lang :
       {"en", "EN", "ar_EG", "pt-BR", "zh-Hant-TW", "sr_RS@latin", "zh-cn", "vi", "ko_KR.UTF-8"}) {
    Options l;
    EXPECT_TRUE(Parse({"--lang", lang}, l).ok) << lang;
  }
}

TEST(OptionsTest, RefusesBadFlagsWithAClearMessage) {
  RegisterFrameLabel("play");
  // 300 bytes is more than the 255 that common file systems allow for one name, and 5 + 4100 =
  // 4105 is more than Linux's 4096 for a path. Both strings are declared before the cases, which
  // keep only their c_str() pointers.
  const std::string longName(300, 'n'), longPath = "/tmp/" + std::string(4100, 'p');
  struct Case {
    std::vector<const char*> args;
    const char* fragment;
  };
  // Each fragment is the part of the message that must turn up, so the wording around it is free
  // to change. Several values sit just past an edge: 9223372036854775808 is one more than a signed
  // 64-bit number holds, 18446744073709551616 one more than an unsigned one, and 2025 is not a
  // leap year.
  const Case cases[] = {
      {{"--bogus"}, "unknown flag"},
      {{"--frames"}, "--frames"},
      {{"--frames", "-3"}, "--frames"},
      {{"--frames", "later+5"}, "unknown frame label"},
      {{"--seed", "abc"}, "--seed"},
      {{"--input", "30"}, "FRAME:ACTION"},
      {{"--input", "x:left"}, "bad frame"},
      {{"--input", "30:jump"}, "unknown action"},
      {{"--input", "30:tap 1"}, "tap needs X Y"},
      {{"--input", "30:tap 1 y"}, "tap needs X Y"},
      {{"--input", "30:left,,31:right"}, "empty action"},
      {{"--date", "2026-13-01T00:00:00"}, "--date"},
      {{"--window", "12x"}, "--window"},
      {{"--ads", "maybe"}, "--ads needs watched"},
      {{"--ads"}, "--ads"},
      {{"--tutorial"}, "--tutorial needs no or yes"},
      {{"--tutorial", "maybe"}, "--tutorial needs no or yes"},
      // Numbers past their range: no overflow, no run that never ends.
      {{"--frames", "play+9223372036854775807"}, "bad frame offset"},
      {{"--frames", "play+100000001"}, "from 0 to 100000000"},
      {{"--frames", "9223372036854775808"}, "bad frame number"},
      {{"--input", "99999999999:left"}, "bad frame number"},
      {{"--seed", "18446744073709551616"}, "--seed"},
      {{"--window", "99999999999999999999x720"}, "--window"},
      // Dates that are not on the calendar.
      {{"--date", "2026-02-30T00:00:00"}, "not a real date"},
      {{"--date", "2025-02-29T00:00:00"}, "not a real date"},
      {{"--date", "2026-04-31T12:00:00"}, "not a real date"},
      {{"--date", "0000-01-01T00:00:00"}, "not a real date"},
      {{"--date", "2026-01-01T24:00:00"}, "not a real date"},
      // Codes that are not languages.
      {{"--lang", "xx"}, "--lang"},
      {{"--lang", "C"}, "--lang"},
      {{"--lang", "POSIX"}, "--lang"},
      {{"--lang", "english"}, "--lang"},
      {{"--lang", "en-"}, "--lang"},
      {{"--lang", "en_US_US"}, "--lang"},
      {{"--lang", "en.UTF-8\n"}, "--lang"},
      {{"--lang", ""}, "--lang"},
      // Pointers that are not numbers or lie far off the 480 x 800 frame.
      {{"--input", "1:tap inf 400"}, "tap needs X Y"},
      {{"--input", "1:tap 240 nan"}, "tap needs X Y"},
      {{"--input", "1:move 1e39 400"}, "move needs X Y"},
      {{"--input", "1:press -481 400"}, "press needs X Y"},
      {{"--input", "1:release 240 1601"}, "release needs X Y"},
      // Moments the chosen mode never reaches.
      {{"--demo", "--frames", "play+60"}, "--demo"},
      {{"--input", "play+5:left", "--demo", "--frames", "60"}, "--demo"},
      // Names the system cannot hold.
      {{"--data-dir", longName.c_str()}, "too long"},
      {{"--data-dir", longPath.c_str()}, "too long"},
      {{"--dump", longPath.c_str()}, "too long"},
      {{"--screenshot", longName.c_str()}, "too long"},
  };
  for (const Case& c : cases) {
    Options o;
    ParseResult r = Parse(c.args, o);
    EXPECT_FALSE(r.ok) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
    EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    // The message must stay one short line even when the refused value holds a line break or is
    // 4105 bytes long.
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    EXPECT_LT(r.error.size(), 300u) << r.error;
  }
}

TEST(OptionsTest, ErrorsQuoteAShortEscapedExcerpt) {
  // Quotes and backslashes gain a backslash, while control bytes and bytes that are not valid
  // UTF-8 turn into \x and two hex digits. The é is valid and stays as it is. Of 40 letters the
  // first 32 are kept, followed by the full length. The literal before "evil" is split because its
  // e would otherwise be read as another digit of the hex escape.
  const struct {
    std::string in, out;
  } cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\"\\", "\"say \\\"hi\\\"\\\\\""},
      {"\x1b[31mred\n", "\"\\x1b[31mred\\x0a\""},
      {"caf\xc3\xa9 \xff\xc3", "\"café \\xff\\xc3\""},
      {"\xe2\x80\xae"
       "evil",
       "\"\\u202eevil\""},                      // a right-to-left override
      {"\xed\xa0\x80", "\"\\xed\\xa0\\x80\""},  // a surrogate is not UTF-8
      {std::string(40, 'a'), "\"" + std::string(32, 'a') + "...\" (40 bytes)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Excerpt(c.in), c.out);

  Options o;
  // ESC ] 0 ; up to BEL is the sequence that sets a terminal's title, so printing it raw would act
  // on the terminal instead of showing the text.
  std::string hostile = "1:\x1b]0;title\x07" + std::string(5000, 'x');
  ParseResult r = Parse({"--input", hostile.c_str()}, o);
  ASSERT_FALSE(r.ok);
  EXPECT_EQ(r.error.find('\x1b'), std::string::npos) << r.error;
  EXPECT_EQ(r.error.find('\x07'), std::string::npos) << r.error;
  EXPECT_LT(r.error.size(), 300u) << r.error;
}

TEST(OptionsTest, ReadmeListsExactlyTheActionsTheParserTakes) {
  std::ifstream in(std::string(VT_SOURCE_DIR) + "/README.md");
  std::stringstream readme;
  readme << in.rdbuf();
  std::string row;
  for (std::string line; std::getline(readme, line);)
    if (line.rfind("| `--input", 0) == 0) row = line;
  ASSERT_FALSE(row.empty());
  std::string list = ScriptedActionList();
  size_t start = 0;
  int words = 0;
  while (start < list.size()) {
    // The last action has no separator after it, so find gives npos and min turns that into the
    // end of the list; start then lands past the end and the loop stops.
    size_t end = std::min(list.find(", ", start), list.size());
    std::string action = list.substr(start, end - start);
    std::vector<ScriptedAction> acts;
    std::string err;
    std::string item = "1:" + action;
    // Puts numbers in place of the placeholders, so that "tap X Y" is parsed as "1:tap 1 1".
    for (const char* p : {" X", " Y"})
      if (size_t at = item.find(p); at != std::string::npos) item.replace(at, 2, " 1");
    EXPECT_TRUE(ParseScript(item, acts, err)) << action << ": " << err;
    EXPECT_NE(row.find("`" + action + "`"), std::string::npos) << "README lacks " << action;
    start = end + 2;
    // The count below expects one pair of backticks for each action and one for the flag itself:
    // two actions make 6 backticks, and 6 / 2 - 1 = 2.
    ++words;
  }
  // Nothing else is listed: the README names exactly as many actions in that row.
  EXPECT_EQ(std::count(row.begin(), row.end(), '`') / 2 - 1, words) << row;
}

TEST(ScriptedInputTest, LabelledFramesWaitForTheirMomentAndKeysReleaseNextFrame) {
  RegisterFrameLabel("play");
  std::vector<ScriptedAction> acts;
  std::string err;
  ASSERT_TRUE(ParseScript("play+2:left,3:tap 240 400", acts, err)) << err;
  ScriptedInput s;
  s.Load(acts);
  InputQueue q;
  q.SetScreenSize(960, 1600);  // twice the reference size
  // The labelled action stands first in the script but has no frame yet, and it must not hold up
  // the tap at frame 3.
  for (long f = 1; f <= 3; ++f) {
    q.BeginFrame();
    s.Feed(f, q);
  }
  ASSERT_EQ(q.events().size(), 2u);  // only the tap so far
  EXPECT_EQ(q.events()[0].type, InputEventType::PointerDown);
  // Script positions are in the 480 x 800 frame and are scaled to the screen: 240 * 960 / 480 =
  // 480 and 400 * 1600 / 800 = 800.
  EXPECT_EQ(q.events()[0].x, 480);
  EXPECT_EQ(q.events()[0].y, 800);
  EXPECT_FALSE(s.finished());
  s.MarkLabel("play", 10);
  s.MarkLabel("play", 20);  // only the first moment counts
  for (long f = 4; f <= 12; ++f) {
    q.BeginFrame();
    s.Feed(f, q);
    // "play" was first marked at 10, so play+2 falls on frame 12; had the second mark counted, it
    // would be 22.
    if (f == 12) {
      EXPECT_TRUE(q.KeyDown(Key::Left));
    }
  }
  // The script holds no release for the key. Feed sends it one frame after the press, so the
  // script needs this extra frame before it can be called finished.
  q.BeginFrame();
  s.Feed(13, q);
  EXPECT_TRUE(q.KeyUp(Key::Left));
  EXPECT_FALSE(q.KeyHeld(Key::Left));
  EXPECT_TRUE(s.finished());
}

}  // namespace
}  // namespace vt
