/*
 * Checks how languages map to font faces and how the font library answers bad or unusual requests.
 * The table test needs no fonts; the others use the fixture's library, loaded once and shared, as
 * the reference answer. Tests of loading, refusal and caching build a library of their own, so
 * calls such as AddFile and FindSystemFont do not change the shared one.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/text/FontLibrary.h"
#include "tests/text/TextFixture.h"

namespace vt {
namespace {

// Code lookup is exact: "en" and "ENG" give -1 rather than a near match. Lookup by index behaves
// differently and falls back to entry 0, so 11, one past the last entry, still yields English.
TEST(LanguageTableTest, OrderCodesAndSafeLookups) {
  const char* codes[] = {"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"};
  ASSERT_EQ(LanguageTable::All().size(), size_t(LanguageTable::kCount));
  for (int i = 0; i < LanguageTable::kCount; ++i) {
    EXPECT_STREQ(LanguageTable::Get(i).code, codes[i]);
    EXPECT_EQ(LanguageTable::IndexOfCode(codes[i]), i);
  }
  EXPECT_STREQ(LanguageTable::Get(6).name, "عربى");
  EXPECT_STREQ(LanguageTable::Get(10).name, "Tiếng Việt");
  for (const char* bad : {"", "en", "XX", "ENG"}) EXPECT_EQ(LanguageTable::IndexOfCode(bad), -1) << bad;
  for (int bad : {-1, 11, 1000}) EXPECT_STREQ(LanguageTable::Get(bad).code, "EN");
}

using FontLibraryTest = TextFixture;

TEST_F(FontLibraryTest, EveryLanguageHasABoldTitleAndRegularBodyFaceOfItsFamily) {
  // A set drops repeated ids, so if two of the three CJK languages shared a title face the final
  // count would be 2 instead of 3.
  std::set<FaceId> cjk;
  for (int i = 0; i < LanguageTable::kCount; ++i) {
    const LanguageInfo& lang = LanguageTable::Get(i);
    FaceId title = Face(i, FontRole::Title), body = Face(i, FontRole::Body);
    ASSERT_TRUE(fonts().valid(title) && fonts().valid(body)) << lang.code;
    EXPECT_NE(title, body) << lang.code;
    EXPECT_TRUE(fonts().isBold(title)) << lang.code;
    EXPECT_FALSE(fonts().isBold(body)) << lang.code;
    EXPECT_EQ(fonts().familyName(title), lang.family) << lang.code;
    EXPECT_EQ(fonts().familyName(body), lang.family) << lang.code;
    EXPECT_EQ(fonts().BoldOf(body), title) << lang.code;
    if (std::string_view(lang.family).find("CJK") != std::string_view::npos) cjk.insert(title);
  }
  EXPECT_EQ(cjk.size(), 3u) << "Japanese, Korean and Chinese each get their own regional face";
  EXPECT_EQ(fonts().LanguageFace(99, FontRole::Body), Face(0, FontRole::Body));
}

// Loaded in the background, the first question waits for the load: the same faces, ids and fallbacks
// as a load in the foreground, whichever call comes first.
TEST_F(FontLibraryTest, ABackgroundLoadAnswersAsAForegroundOne) {
  // This id comes from the fixture's library but is passed to other libraries below, which works
  // because both kinds of load hand out the same ids.
  const FaceId arabic = Face(Index("SA"));
  // Each pass uses a fresh library, since after one call has waited for the load the next could no
  // longer show what an early call does.
  for (int first = 0; first < 4; ++first) {
    SCOPED_TRACE(first);
    FontLibrary lib;
    lib.LoadLanguageFontsInBackground();
    switch (first) {
      case 0:
        EXPECT_EQ(lib.faceCount(), fonts().faceCount());
        break;
      case 1:
        EXPECT_EQ(lib.FaceFor(arabic, 'A'), fonts().FaceFor(arabic, 'A'));
        break;
      case 2:
        EXPECT_NE(lib.Sized(arabic, 20), nullptr);
        break;
      case 3:
        // A refused file must not take up an id, or the face count compared after the switch would
        // be one too high.
        EXPECT_EQ(lib.AddFile("/nonexistent/font.ttf"), kNoFace);
        break;
    }
    ASSERT_EQ(lib.faceCount(), fonts().faceCount());
    for (int i = 0; i < LanguageTable::kCount; ++i)
      for (FontRole role : {FontRole::Title, FontRole::Body}) {
        EXPECT_EQ(lib.LanguageFace(i, role), Face(i, role)) << i;
        EXPECT_EQ(lib.familyName(lib.LanguageFace(i, role)), fonts().familyName(Face(i, role))) << i;
      }
  }
  // Destroyed while it still loads: the load is waited for, not cut short under it.
  FontLibrary dropped;
  dropped.LoadLanguageFontsInBackground();
}

TEST_F(FontLibraryTest, FallbackFindsAFaceThatHasTheCharacter) {
  FaceId arabic = Face(Index("SA")), latin = Face(Index("EN")), latinBody = Face(Index("EN"), FontRole::Body);
  ASSERT_FALSE(fonts().HasChar(arabic, 'A'));
  EXPECT_EQ(fonts().FaceFor(arabic, 'A'), latin) << "same weight preferred";
  EXPECT_EQ(fonts().FaceFor(arabic, U'م'), arabic);
  // The search starts from a regular face, so the face found for the ideograph has to be regular
  // as well.
  FaceId han = fonts().FaceFor(latinBody, U'語');
  EXPECT_TRUE(fonts().HasChar(han, U'語'));
  EXPECT_FALSE(fonts().isBold(han));
  // Nothing has it: the face itself, which draws its missing-glyph box.
  EXPECT_EQ(fonts().FaceFor(latin, char32_t(0x10FFFD)), latin);
  // An invalid id is returned as it is; fallback needs a real face to start from.
  EXPECT_EQ(fonts().FaceFor(kNoFace, 'A'), kNoFace);
}

TEST_F(FontLibraryTest, BadFilesAndIdsAreRefused) {
  FontLibrary lib;
  EXPECT_EQ(lib.AddFile("/nonexistent/font.ttf"), kNoFace);
  // Where this path exists it holds plain text, so the refusal must come from its content and not
  // from a failed open.
  EXPECT_EQ(lib.AddFile("/etc/hostname"), kNoFace);
  EXPECT_EQ(lib.LanguageFace(0, FontRole::Title), kNoFace) << "nothing loaded yet";
  EXPECT_EQ(lib.Sized(kNoFace, 20), nullptr);
  // Ids 7 here and 3 below are beyond the faces of an empty library, so they must be caught by a
  // range check before use.
  EXPECT_EQ(lib.Sized(7, 20), nullptr);
  EXPECT_FALSE(lib.HasChar(3, 'a'));
  EXPECT_EQ(lib.Metrics(kNoFace, 20).lineHeight, 0.0f);
}

TEST_F(FontLibraryTest, SameFileOpensOnceAndSizesStayUsableAfterEviction) {
  FontLibrary lib;
  FaceId a = lib.FindSystemFont("Noto Sans", "en", false);
  ASSERT_NE(a, kNoFace);
  // Another language tag that resolves to the same file gets the existing id, and the face count
  // stays at 1.
  EXPECT_EQ(lib.FindSystemFont("Noto Sans", "fr", false), a);
  EXPECT_EQ(lib.faceCount(), 1);
  float first = lib.Metrics(a, 10).lineHeight;
  // Size 10 was used first, then kMaxSizedFaces + 5 further sizes follow, more than can stay open
  // together, so size 10 has to be opened anew afterwards.
  for (int size = 11; size < 11 + FontLibrary::kMaxSizedFaces + 5; ++size)
    ASSERT_NE(lib.Sized(a, size), nullptr);
  EXPECT_FLOAT_EQ(lib.Metrics(a, 10).lineHeight, first) << "an evicted size reopens at its size";
  EXPECT_GT(lib.Metrics(a, 40).lineHeight, first);
  // Sizes outside the range are clamped: 0 measures like kMinPixelSize, and 1 << 20 like
  // kMaxPixelSize.
  EXPECT_EQ(lib.Metrics(a, 0).lineHeight, lib.Metrics(a, FontLibrary::kMinPixelSize).lineHeight);
  EXPECT_EQ(lib.Metrics(a, 1 << 20).lineHeight, lib.Metrics(a, FontLibrary::kMaxPixelSize).lineHeight);
}

}  // namespace
}  // namespace vt
