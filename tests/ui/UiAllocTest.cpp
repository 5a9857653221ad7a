/*
 * Checks that a UI page, once warmed up, runs frames without a single heap allocation. One test
 * builds a page with a scrolling list of ten rows, a slider and a changing score, then replays the
 * same stretch of input twice: first to let caches and buffers grow, then with the global
 * allocation counter compared before and after. Real fonts are loaded so that text layout takes
 * part, while a null renderer stands in for the graphics backend.
 */
#include <gtest/gtest.h>

#include "bench/AllocCounter.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/render/NullRenderer.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/TouchArea.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiDialog.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "tests/ui/UiFixture.h"


using vt::bench::g_allocations;

namespace vt {
namespace {

class UiAllocTest : public UiFixture {};

TEST_F(UiAllocTest, ASteadyFrameOfAPageInUseAllocatesNothing) {
  FontLibrary fonts;
  ASSERT_GT(fonts.LoadLanguageFonts(), 0);
  NullRenderer null;
  ASSERT_TRUE(null.Init());
  ui->SetRenderer(&null);
  ui->SetFonts(&fonts);

  Element("play field", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {})->AddComponent<TouchArea>();
  GameObject* page = Box("page", {240, 400}, {400, 600});
  page->AddComponent<UiImage>()->shape = UiImage::kRoundedRect;
  page->AddComponent<UiDialog>();
  auto* view = Box("list", {200, 300}, {360, 300}, page)->AddComponent<UiScrollView>();
  GameObject* content = Element("content", &view->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 1000});
  view->content = content;
  // Rows are 90 tall and start every 100 units, so ten of them fill the content's height of 1000.
  // The colour tag in each name brings rich text into the measured frames.
  for (int i = 0; i < 10; ++i) {
    GameObject* row = Element("row", content, {0, 1}, {1, 1}, {0.5f, 1}, {0, -100.0f * i}, {0, 90});
    row->AddComponent<UiImage>()->shape = UiImage::kGradient;
    row->AddComponent<UiButton>();
    auto* t = Box("name", {180, 45}, {300, 80}, row)->AddComponent<UiText>();
    t->text = "Player <color=#ffcc00>" + std::to_string(i) + "</color>";
  }
  auto* slider = Box("volume", {200, 550}, {300, 30}, page)->AddComponent<UiSlider>();
  slider->fillRect = Element("fill", &slider->gameObject(), {0, 0}, {0, 1}, {0, 0.5f}, {}, {});
  auto* score = Box("score", {240, 760}, {300, 60})->AddComponent<UiText>();
  score->text = "000120";
  score->bestFit = true;

  // A drag on the list, a held slider and a score that changes every frame, while we count.
  auto gesture = [&](int frame) {
    // A drag lasts 40 frames, so 120 frames are three whole drags and the counted run starts at
    // the same phase as the warm-up. At k = 39 the last move and the release fall in one frame.
    int k = frame % 40;
    if (k == 0)
      Push(InputEventType::PointerDown, At({200, 300}), 0);
    else
      Push(InputEventType::PointerMove, At({200, 300 + float(k) * 3}), 0);
    if (k == 39) Push(InputEventType::PointerUp, At({200, 300 + float(k) * 3}), 0);
    Push(InputEventType::PointerMove, At({100 + float(k), 550}), 1);
    char digits[8];
    // The score runs from 000120 to 000169, and the warm-up passes through all 50 values. Every
    // text has six characters, so assign can reuse the string's storage.
    std::snprintf(digits, sizeof digits, "%06d", 120 + frame % 50);
    score->text.assign(digits);
    Frame();
  };
  Push(InputEventType::PointerDown, At({100, 550}), 1);
  for (int i = 0; i < 120; ++i) gesture(i);  // warm up: layouts, atlas, textures, buffer sizes
  long before = g_allocations.load();
  for (int i = 0; i < 120; ++i) gesture(i);
  EXPECT_EQ(g_allocations.load() - before, 0);
  // Shows that the page was really drawn, since an empty one would also allocate nothing.
  EXPECT_GT(ui->drawList().size(), 20u);
}

}  // namespace
}  // namespace vt
