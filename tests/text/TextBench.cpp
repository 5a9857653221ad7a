// Cost of shaping, layout and atlas look-ups, with heap allocations per call.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>

#include "bench/AllocCounter.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayouter.h"

// HarfBuzz, raqm and FreeType allocate with malloc, which operator new counting misses: count it
// here too (glibc lets the program's malloc stand in for the libraries' calls).
extern "C" {
// These are glibc's own entry points. The replacements below forward to them, since calling malloc
// from inside malloc would recurse without end.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
// Initialised at compile time, so it is ready for allocations made before main by other static
// objects. Relaxed order is enough for a plain count that guards no other data.
static std::atomic<long> g_mallocs{0};
void* malloc(size_t n) {
  g_mallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t m) {
  g_mallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(n, m);
}
// Each realloc counts as one allocation, even when the block grows in place. Since free is not
// replaced, the number shows requests made, not memory held.
void* realloc(void* p, size_t n) {
  g_mallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, n);
}
}

namespace vt {
namespace {

struct Fonts {
  FontLibrary library;
  Fonts() { library.LoadLanguageFonts(); }
};
// The fonts load on the first call and are then shared. The benchmarks call this before their
// timed loop, so loading is not measured.
Fonts& TheFonts() {
  static Fonts fonts;
  return fonts;
}

const char* kNote[] = {
    "Send out invitations to your friends <color=green>(300 diamonds/ friend)</color>. The more friends you "
    "invite, the more diamonds you will get.",
    "Отправьте приглашения друзьям <color=green>(300 бриллиантов)</color>. Чем больше друзей, тем больше.",
    "أرسل دعوات إلى أصدقائك <color=green>(300 ماسة)</color>. كلما دعوت أكثر، حصلت على المزيد.",
    "友達に招待状を送ろう<color=green>（300ダイヤ/人）</color>。招待するほどダイヤがもらえます。",
};
// Runs parallel to kNote: the notes are in the languages at table indices 0 (EN), 1 (RU), 6 (SA)
// and 7 (JP). A new note needs an entry here and a wider DenseRange below.
const int kLanguageOf[] = {0, 1, 6, 7};

// The initialisers read both counters when an object is created, so declaring one takes the
// snapshot. Its place after the warm-up call matters.
struct Counts {
  long news = bench::Allocations(), mallocs = g_mallocs.load();
};

// new: C++ allocations; malloc: every heap allocation, the libraries' included (new goes through it).
void CountAllocations(benchmark::State& state, Counts before) {
  double n = double(state.iterations());
  state.counters["new/call"] = double(bench::Allocations() - before.news) / n;
  state.counters["malloc/call"] = double(g_mallocs.load() - before.mallocs) / n;
}

void BM_ShapeLine(benchmark::State& state) {
  FontLibrary& fonts = TheFonts().library;
  TextShaper shaper(fonts);
  std::vector<ShapedGlyph> out;
  int lang = kLanguageOf[state.range(0)];
  RichText rt;
  rt.Parse(kNote[state.range(0)], {});
  // One call outside the loop lets the output vector grow and the face open at this size, so that
  // the loop measures repeated calls.
  shaper.Shape(rt.text(), fonts.LanguageFace(lang, FontRole::Body), 22, out);
  Counts before;
  for (auto _ : state) {
    shaper.Shape(rt.text(), fonts.LanguageFace(lang, FontRole::Body), 22, out);
    benchmark::DoNotOptimize(out.data());
  }
  CountAllocations(state, before);
  state.SetLabel(LanguageTable::Get(lang).code);
}
BENCHMARK(BM_ShapeLine)->DenseRange(0, 3);

void BM_LayoutNote(benchmark::State& state) {
  FontLibrary& fonts = TheFonts().library;
  GlyphAtlas atlas(fonts);
  TextLayouter layouter(fonts, atlas);
  int lang = kLanguageOf[state.range(0)];
  TextStyle style;
  style.face = fonts.LanguageFace(lang, FontRole::Body);
  style.size = 22;
  style.align = HAlign::Center;
  TextLayout layout;
  // Draws the note's glyphs into the new atlas first, so the loop does not start by rasterising
  // them.
  layouter.Layout(kNote[state.range(0)], style, 300, 200, layout);
  Counts before;
  for (auto _ : state) {
    layouter.Layout(kNote[state.range(0)], style, 300, 200, layout);
    benchmark::DoNotOptimize(layout.quads.data());
  }
  CountAllocations(state, before);
  state.counters["lines"] = double(layout.lines.size());
  state.SetLabel(LanguageTable::Get(lang).code);
}
BENCHMARK(BM_LayoutNote)->DenseRange(0, 3);

void BM_AtlasHit(benchmark::State& state) {
  FontLibrary& fonts = TheFonts().library;
  GlyphAtlas atlas(fonts);
  FaceId face = fonts.LanguageFace(0, FontRole::Title);
  // Uses the same face, size and indices 1 to 200 as the loop, so the look-ups there are for
  // glyphs already requested.
  for (uint32_t g = 1; g <= 200; ++g) atlas.Find(face, g, 24);
  Counts before;
  uint32_t g = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(atlas.Find(face, g, 24));
    g = g == 200 ? 1 : g + 1;
  }
  CountAllocations(state, before);
}
BENCHMARK(BM_AtlasHit);

}  // namespace
}  // namespace vt
