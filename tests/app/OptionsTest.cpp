// Flags and scripted input: what parses, what is refused and how actions reach the input queue.
#include <gtest/gtest.h>

#include "engine/app/Options.h"
#include "engine/input/InputQueue.h"

namespace vt {
namespace {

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

TEST(OptionsTest, RefusesBadFlagsWithAClearMessage) {
  struct Case {
    std::vector<const char*> args;
    const char* fragment;
  };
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
  };
  for (const Case& c : cases) {
    Options o;
    ParseResult r = Parse(c.args, o);
    EXPECT_FALSE(r.ok) << c.args[0];
    EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
  }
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
  for (long f = 1; f <= 3; ++f) {
    q.BeginFrame();
    s.Feed(f, q);
  }
  ASSERT_EQ(q.events().size(), 2u);  // only the tap so far
  EXPECT_EQ(q.events()[0].type, InputEventType::PointerDown);
  EXPECT_EQ(q.events()[0].x, 480);
  EXPECT_EQ(q.events()[0].y, 800);
  EXPECT_FALSE(s.finished());
  s.MarkLabel("play", 10);
  s.MarkLabel("play", 20);  // only the first moment counts
  for (long f = 4; f <= 12; ++f) {
    q.BeginFrame();
    s.Feed(f, q);
    if (f == 12) {
      EXPECT_TRUE(q.KeyDown(Key::Left));
    }
  }
  q.BeginFrame();
  s.Feed(13, q);
  EXPECT_TRUE(q.KeyUp(Key::Left));
  EXPECT_FALSE(q.KeyHeld(Key::Left));
  EXPECT_TRUE(s.finished());
}

}  // namespace
}  // namespace vt
