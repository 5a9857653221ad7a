// Cost of a UI frame (layout, pointer, draw list) for pages of growing size, with heap allocations
// per frame; and the cost of a label whose text changes every frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/AllocCounter.h"
#include "engine/input/InputQueue.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/World.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiVerticalLayout.h"

namespace vt {
namespace {

// Loaded on first use and shared by every Page, so repeated benchmark runs don't load the fonts
// again. The library is deliberately held by a plain pointer that is not deleted, which keeps it
// alive for as long as any UiSystem refers to it.
FontLibrary& Fonts() {
  static FontLibrary* f = [] {
    auto* lib = new FontLibrary;
    lib->LoadLanguageFonts();
    return lib;
  }();
  return *f;
}

// A scrolling list of rows plus a score label, with everything needed to step it. Members are
// destroyed in reverse order, so the UiSystem goes before the renderer and the World it uses.
struct Page {
  InputQueue input;  // the World's; declared first so it outlives it
  World world;
  NullRenderer null;
  std::unique_ptr<UiSystem> ui;
  UiText* score = nullptr;

  explicit Page(int rows) {
    null.Init();
    // The queue is registered before the UiSystem is made, the same order as in the test fixture.
    world.services().Set<InputQueue>(&input);
    ui = std::make_unique<UiSystem>(world);
    ui->SetScreenSize(720, 1280);
    ui->SetRenderer(&null);
    ui->SetFonts(&Fonts());
    GameObject* c = world.CreateObject("Canvas");
    c->AddComponent<Canvas>();
    GameObject* view = world.CreateObject("view", c);
    view->AddComponent<UiRect>()->Stretch({20, 100}, {20, 100});
    auto* scroll = view->AddComponent<UiScrollView>();
    GameObject* content = world.CreateObject("content", view);
    auto* cr = content->AddComponent<UiRect>();
    cr->SetAnchors({0, 1}, {1, 1});
    cr->pivot = {0.5f, 1};
    content->AddComponent<UiVerticalLayout>()->spacing = 4;
    scroll->content = content;
    for (int i = 0; i < rows; ++i) {
      GameObject* row = world.CreateObject("row", content);
      row->AddComponent<UiRect>()->sizeDelta.y = 80;
      row->AddComponent<UiImage>()->shape = UiImage::kRoundedRect;
      row->AddComponent<UiButton>();
      GameObject* label = world.CreateObject("name", row);
      label->AddComponent<UiRect>()->Stretch({10, 0}, {10, 0});
      label->AddComponent<UiText>()->text = "Player " + std::to_string(i) + " <color=#ffcc00>12345</color>";
    }
    GameObject* s = world.CreateObject("score", c);
    auto* sr = s->AddComponent<UiRect>();
    sr->SetAnchors({0.5f, 1}, {0.5f, 1});
    sr->sizeDelta = {300, 60};
    score = s->AddComponent<UiText>();
    score->text = "000000";
  }

  // Plays one frame of a repeating 60-frame drag: down at k = 0, up at k = 59, moves between. Here
  // y is in window pixels and falls from 900 to 428, so the finger travels up the screen. Callers
  // must pass consecutive n, or a press and its release no longer pair up.
  void Frame(int n, bool changeScore) {
    int k = n % 60;
    InputEvent e;
    e.type = k == 0    ? InputEventType::PointerDown
             : k == 59 ? InputEventType::PointerUp
                       : InputEventType::PointerMove;
    e.x = 360;
    e.y = 900 - float(k) * 8;
    input.Push(e);
    if (changeScore) {
      char digits[8];
      // The remainder keeps the number to six digits, which with the terminator fits the buffer of
      // 8 however long the benchmark runs.
      std::snprintf(digits, sizeof digits, "%06d", n % 1000000);
      score->text.assign(digits);
    }
    world.Step(1.0f / 60);
    input.BeginFrame();
  }
};

void BM_UiFrame(benchmark::State& state) {
  Page page(int(state.range(0)));
  // Two whole drags of warm-up, ending with a release, so the measured loop can begin again at n =
  // 0 with a fresh press.
  for (int i = 0; i < 120; ++i) page.Frame(i, false);
  long before = bench::Allocations();
  int n = 0;
  for (auto _ : state) page.Frame(n++, false);
  // The count is taken after the page is built and warmed up, and n equals the number of measured
  // iterations, so this is an average per frame.
  state.counters["allocs/frame"] = double(bench::Allocations() - before) / double(n);
  state.counters["quads"] = double(page.ui->drawList().size());
}
BENCHMARK(BM_UiFrame)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// Uses the same ten rows as the smallest BM_UiFrame case, so the difference between the two is the
// cost of changing the label.
void BM_UiFrameScoreChanging(benchmark::State& state) {
  Page page(10);
  for (int i = 0; i < 120; ++i) page.Frame(i, true);
  long before = bench::Allocations();
  // Carries on from the warm-up, so the score keeps counting instead of repeating values; 120 is a
  // multiple of 60, so the first measured frame is a press. The offset is taken off again when
  // averaging.
  int n = 120;
  for (auto _ : state) page.Frame(n++, true);
  state.counters["allocs/frame"] = double(bench::Allocations() - before) / double(n - 120);
}
BENCHMARK(BM_UiFrameScoreChanging)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vt

BENCHMARK_MAIN();
