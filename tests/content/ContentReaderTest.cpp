// The content reader's edge cases: what each value reader takes and refuses, the nesting limit, and
// files that are not what their name says.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/ContentFile.h"
#include "engine/content/ContentReader.h"
#include "engine/scene/Curve.h"
#include "tests/platform/ScratchDir.h"

namespace vt {
namespace {

using nlohmann::json;

// Nest(2) is "[[]]": the depth is the number of lists open at once.
std::string Nest(int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); }

TEST(ContentReaderTest, ParseRefusesMalformedAndDeepTextWithTheLine) {
  struct Case {
    std::string text;
    bool ok;
    std::string what;  // the start of the message
    int line;
  };
  const Case cases[] = {
      {R"({"a": [1, 2, {"b": "[[[["}]})", true, "", 0},  // brackets inside a text do not count
      {Nest(ContentReader::kMaxDepth), true, "", 0},
      {"\n\n" + Nest(ContentReader::kMaxDepth + 1), false, "nested deeper than 64 levels at line 3", 3},
      {Nest(1000000), false, "nested deeper than 64 levels", 1},
      {"{\"a\": 1,\n\"b\": }", false, "malformed JSON at line 2: ", 2},
      {"", false, "malformed JSON at line 1", 1},
      {"[1e400]", false, "malformed JSON: number overflow", 0},
      {"{\"a\": \"\xff\"}", false, "malformed JSON", 1},  // not UTF-8
  };
  for (const Case& c : cases) {
    json out;
    // The caller fills in the file name, and Parse has to leave it as it is whether it succeeds or
    // fails.
    ContentError err{"f.json", "", "", "", 0};
    // The cut to 40 characters keeps the million brackets out of a failure message.
    EXPECT_EQ(ContentReader::Parse(c.text, out, err), c.ok) << c.text.substr(0, 40);
    // Compares just the start, since the wording after it is the parser's. An empty expectation
    // matches whatever is there, so for accepted texts this checks nothing.
    EXPECT_EQ(err.what.substr(0, c.what.size()), c.what) << c.text.substr(0, 40);
    EXPECT_EQ(err.line, c.line) << c.text.substr(0, 40);
    EXPECT_EQ(err.file, "f.json");
  }
}

// Equal values of the same type all the way down: 1, 1u and 1.0 are three different trees here.
bool SameTree(const json& a, const json& b) {
  // Has to come first, because the library's == compares numbers across types and finds 1 equal to
  // 1.0.
  if (a.type() != b.type()) return false;
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    // Walking both in step works because the library keeps object keys sorted, so equal objects
    // list them in the same order. The size check above stops ib from running past its end.
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
      if (ia.key() != ib.key() || !SameTree(*ia, *ib)) return false;
    return true;
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!SameTree(a[i], b[i])) return false;
    return true;
  }
  // == takes 0.0 and -0.0 as equal, so the sign is compared separately.
  if (a.is_number_float()) return std::signbit(a.get<double>()) == std::signbit(b.get<double>()) && a == b;
  return a == b;
}

// Whatever the text, the tree read is the library parser's own, to the number types and the bits.
void ExpectLibraryTree(const std::string& text) {
  json ours, theirs;
  ContentError err{"f.json", "", "", "", 0};
  bool ok = ContentReader::Parse(text, ours, err);
  bool libraryOk = true;
  // The library reports bad text by throwing; that becomes a flag here so that the two verdicts
  // can be compared.
  try {
    theirs = json::parse(text);
  } catch (const json::exception&) {
    libraryOk = false;
  }
  // Refusing what the library refuses matters as much as the tree. The assertion leaves this
  // helper alone, so the caller goes on with its next text.
  ASSERT_EQ(ok, libraryOk) << text.substr(0, 60);
  if (ok) {
    EXPECT_TRUE(SameTree(ours, theirs)) << text.substr(0, 60) << "\n" << ours.dump() << "\n" << theirs.dump();
  }
}

TEST(ContentReaderTest, ParseBuildsTheLibrarysTree) {
  // No expected values are given, as the library supplies them, refusals such as "[01]" included.
  // 18446744073709551615 is the largest unsigned 64-bit number, so the one after it has to become
  // a double.
  const char* const cases[] = {
      // numbers: whole ones unsigned, or signed with a minus; fractions and exponents doubles
      "[0, -0, 7, -7, 1.5, -0.0, 0.1, 1e3, 1E-2, 2.5e+2, 123456789012345678, -123456789012345678]",
      "[1234567890123456789, 18446744073709551615, 18446744073709551616, -9223372036854775808]",
      "[5e-324, 1e-400, 0.30000000000000004, 1.7976931348623157e308]", "[01]", "[1.]", "[.5]", "[-]", "[1e]",
      "[+1]", "[1.5e400]", "[- 1]",
      // texts: escapes, \u, UTF-8 and control bytes
      R"(["a\"b\\c\/d\b\f\n\r\t", "\u00e9\ud83d\ude00", "\x"])", R"(["tab	in text"])",
      "[\"caf\xc3\xa9\"]", "[\"\xff\"]", "[\"open", R"({"a": "\u12"})",
      // shape: nesting, empty ones, repeated keys, spacing, a byte-order mark, trailing text
      R"({"b": [1, {"c": []}, {}], "a": null, "t": true, "f": false})", " \r\n\t{ } \n", "[]", "[ ]",
      R"({"a": 1, "a": 2})", "\xef\xbb\xbf{\"a\": 1}", "{} x", "[1,]", R"({"a": 1,})", R"({"a" 1})",
      R"({a: 1})", "[tru]", "nul", "true", "\"just a text\"", "42", "[1 2]", "{\"a\":1}{}"};
  for (const char* text : cases) ExpectLibraryTree(text);
  // And every file the game ships.
  std::vector<ContentError> errors;
  const auto files = ContentFile::List(VT_CONTENT_DIR, ".json", true, errors);
  // Without this, a wrong or empty folder would let the loop pass with nothing checked.
  ASSERT_GT(files.size(), 50u);
  for (const auto& f : files) {
    std::string text, why;
    ASSERT_TRUE(ContentFile::Read(f, text, &why)) << f << ": " << why;
    ExpectLibraryTree(text);
  }
}

TEST(ContentReaderTest, NumbersAreFiniteWholeAndInRange) {
  struct Case {
    const char* value;
    bool isFloat, isInt;
  };
  // 3.0 is whole and so counts as an integer, while 2147483648 is one above the largest int and
  // passes just as a float. Floats stop between 1e30 and 1e31, far below what a float can hold. A
  // number written as a text is not converted.
  const Case cases[] = {
      {"3", true, true},          {"3.0", true, true},         {"-2147483648", true, true},
      {"2147483647", true, true}, {"2147483648", true, false}, {"18446744073709551615", true, false},
      {"3.5", true, false},       {"1e30", true, false},       {"1e31", false, false},
      {"-1e31", false, false},    {"\"3\"", false, false},     {"true", false, false},
      {"null", false, false},     {"[3]", false, false},
  };
  for (const Case& c : cases) {
    json v = json::parse(c.value);
    float f = 0;
    int i = 0;
    EXPECT_EQ(ContentReader::Float(v, f), c.isFloat) << c.value;
    EXPECT_EQ(ContentReader::Int(v, i), c.isInt) << c.value;
  }
  // 7 is inside the range asked for, so a refused value that was written anyway would show up
  // below.
  int i = 7;
  EXPECT_FALSE(ContentReader::Int(json(33), i, 1, 32));
  EXPECT_FALSE(ContentReader::Int(json(0), i, 1, 32));
  // Cut to its low 32 bits this number is 0, which lies within -5..5, so the range has to be
  // checked before narrowing.
  EXPECT_FALSE(ContentReader::Int(json(uint64_t(1) << 63), i, -5, 5));
  EXPECT_EQ(i, 7) << "a refused value leaves the target alone";
  EXPECT_TRUE(ContentReader::Int(json(32), i, 1, 32));
  EXPECT_EQ(i, 32);
  float f = 0;
  EXPECT_FALSE(ContentReader::Float(json(1.5), f, 0, 1));
  // Negative zero equals 0 and so meets the lower limit.
  EXPECT_TRUE(ContentReader::Float(json(-0.0), f, 0, 1));
}

TEST(ContentReaderTest, ColoursFromHexAndLists) {
  struct Case {
    const char* value;
    bool ok;
    Color want;
  };
  // The hex pair 80 is 128, giving 128 / 255, and a missing alpha means 1. List channels must lie
  // within 0 to 1.
  const Case cases[] = {
      {R"("#ff8000")", true, {1, 128 / 255.0f, 0, 1}},
      {R"("#FF800040")", true, {1, 128 / 255.0f, 0, 64 / 255.0f}},
      {"[0.5, 0, 1]", true, {0.5f, 0, 1, 1}},
      {"[0.5, 0, 1, 0.25]", true, {0.5f, 0, 1, 0.25f}},
      {R"("#f80")", false, {}},  // the short forms are for rich text only
      {R"("ff8000")", false, {}},
      {R"("#ff80zz")", false, {}},
      {R"("#ff8000a")", false, {}},
      {"[1.5, 0, 0]", false, {}},
      {"[-0.1, 0, 0]", false, {}},
      {"[1, 0]", false, {}},
      {"[1, 0, 0, 1, 1]", false, {}},
      {R"(["1", 0, 0])", false, {}},
      {"16711680", false, {}},
  };
  for (const Case& c : cases) {
    // 9 is no possible channel value, so a channel left unwritten on success would show.
    Color got{9, 9, 9, 9};
    EXPECT_EQ(ContentReader::ReadColor(json::parse(c.value), got), c.ok) << c.value;
    if (c.ok) {
      EXPECT_EQ(got, c.want) << c.value;
    }
  }
  Color got;
  // HexColor takes the digits without the # and doubles each digit of a short form: 8 becomes
  // 0x88, which is 136.
  ASSERT_TRUE(ContentReader::HexColor("f80", got));
  EXPECT_EQ(got, (Color{1, 136 / 255.0f, 0, 1}));
  ASSERT_TRUE(ContentReader::HexColor("f808", got));
  EXPECT_EQ(got.a, 136 / 255.0f);
  // Lengths of 0, 1, 5 and 7 are refused; "fg0" has a good length but a digit that is not hex.
  for (const char* bad : {"", "f", "fffff", "fg0", "ff8000a"})
    EXPECT_FALSE(ContentReader::HexColor(bad, got)) << bad;
}

TEST(ContentReaderTest, VectorsRotationsAndCurves) {
  Vec3 v;
  EXPECT_TRUE(ContentReader::ReadVec3(json::parse("[1, 2, 3]"), v));
  EXPECT_FALSE(ContentReader::ReadVec3(json::parse("[1, 2]"), v));
  // 1e31 is beyond the limit for a single number, and one bad element refuses the whole vector.
  EXPECT_FALSE(ContentReader::ReadVec3(json::parse("[1, 2, 1e31]"), v));
  Vec2 w;
  EXPECT_FALSE(ContentReader::ReadVec2(json::parse(R"({"x": 1, "y": 2})"), w));

  Quat q;
  // A length of 2 is scaled to 1. The zero quaternion below has no direction to scale and is
  // refused.
  EXPECT_TRUE(ContentReader::Rotation(json::parse(R"({"quat": [0, 0, 0, 2]})"), q));
  EXPECT_EQ(q.w, 1.0f) << "normalised";
  EXPECT_FALSE(ContentReader::Rotation(json::parse(R"({"quat": [0, 0, 0, 0]})"), q));
  EXPECT_FALSE(ContentReader::Rotation(json::parse(R"({"quat": [0, 0, 1]})"), q));

  Curve c;
  // The result is the error text, empty on success. A key has either two or four numbers; three
  // are refused below.
  EXPECT_EQ(ContentReader::ReadCurve(json::parse(R"({"keys": [[0, 1], [1, 2, 0.5, 0.5]]})"), &c), "");
  EXPECT_EQ(c.keys.size(), 2u);
  // A null target checks the keys without storing them. Keys are counted from 0, so it is the
  // second one, at time 0 after time 1, that gets the blame.
  EXPECT_EQ(ContentReader::ReadCurve(json::parse("[[1, 0], [0, 1]]"), nullptr),
            "key 1: keys must be in time order");
  EXPECT_EQ(ContentReader::ReadCurve(json::parse("[[0, 1, 2]]"), nullptr).substr(0, 15), "key 0: expected");
  EXPECT_NE(ContentReader::ReadCurve(json::parse(R"({"keys": 5})"), nullptr), "");
}

TEST(ContentFileTest, OnlyRegularFilesUnderTheCapAreRead) {
  ScratchDir dir;
  std::ofstream(dir / "ok.json") << "{}";
  std::ofstream(dir / "big.json") << std::string(2000, ' ');
  std::filesystem::create_directory(dir / "folder.json");
  // Opening a pipe that has no writer would block, so the reader has to look at the kind of file
  // before it opens it.
  ASSERT_EQ(mkfifo((dir / "pipe.json").c_str(), 0600), 0);
  // The device gives zeros without end, and the link shows that the check applies to what a link
  // leads to.
  std::filesystem::create_symlink("/dev/zero", dir / "zero.json");
  std::filesystem::create_symlink(dir / "nowhere", dir / "dangling.json");

  struct Case {
    const char* name;
    const char* why;  // empty: read
  };
  const Case cases[] = {
      {"ok.json", ""},
      {"big.json", "larger than the 1000 bytes a content file may be"},
      {"folder.json", "not a regular file but a folder"},
      {"pipe.json", "not a regular file but a pipe"},  // refused, not waited on
      {"zero.json", "not a regular file but a device"},
      {"dangling.json", "no such file"},
      {"missing.json", "no such file"},
  };
  for (const Case& c : cases) {
    std::string text, why;
    // The cap of 1000 is passed in here, so 2000 spaces are enough to exceed it.
    EXPECT_EQ(ContentFile::Read(dir / c.name, text, &why, 1000), *c.why == '\0') << c.name;
    EXPECT_EQ(why, c.why) << c.name;
  }

  std::vector<ContentError> errors;
  // The extension matches whatever its case. big.json is listed although Read refused it above,
  // since the cap of 1000 belongs to that call.
  std::vector<std::filesystem::path> files = ContentFile::List(dir.path(), ".JSON", false, errors);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].filename(), "big.json");
  EXPECT_EQ(files[1].filename(), "ok.json");
  std::vector<std::string> lines;
  for (const ContentError& e : errors) lines.push_back(e.Line());
  // Sorted because the order of these errors is not being tested, unlike that of the files. A
  // dangling link is worded differently here than by Read.
  std::sort(lines.begin(), lines.end());
  const std::string at = dir.path().generic_string() + "/";
  EXPECT_EQ(lines, (std::vector<std::string>{at + "dangling.json: not a regular file but a link to nothing",
                                             at + "folder.json: not a regular file but a folder",
                                             at + "pipe.json: not a regular file but a pipe",
                                             at + "zero.json: not a regular file but a device"}));
}

}  // namespace
}  // namespace vt
