/*
 * Breaks tagged text into lines, measures them and produces textured quads for drawing. Build
 * parses the tags, splits at line ends and passes each paragraph to BreakParagraph, which shapes
 * it and hands finished lines to AddLine. Measure stops there, while Layout also aligns the lines
 * in a box and has EmitQuads fetch each glyph from the atlas. All of these share the member
 * buffers, so each Build discards the previous result.
 */
#include "engine/text/TextLayouter.h"

#include <algorithm>

#include "engine/text/Unicode.h"

namespace vt {

TextLayouter::TextLayouter(FontLibrary& fonts, GlyphAtlas& atlas)
    : fonts_(fonts), atlas_(atlas), shaper_(fonts) {
  paragraph_.reserve(256);
  line_.reserve(256);
  prefix_.reserve(1024);
  clusterStart_.reserve(1024);
  placed_.reserve(512);
  lines_.reserve(16);
}

ShapeRequest TextLayouter::Request(size_t begin, size_t end, const TextStyle& style,
                                   TextDirection direction) const {
  ShapeRequest r;
  r.text = rich_.text();
  r.begin = begin;
  r.end = end;
  r.spans = rich_.spans();
  r.face = style.face;
  r.size = style.size;
  r.color = style.color;
  r.direction = direction;
  r.language = style.language;
  return r;
}

void TextLayouter::AddLine(size_t begin, size_t end, const TextStyle& style, TextDirection direction,
                           const std::vector<ShapedGlyph>& glyphs, float width) {
  // The line is as tall as its largest text; an empty line as tall as the base size.
  int size = FontLibrary::ClampSize(style.size);
  if (!glyphs.empty()) {
    size = 0;
    for (const ShapedGlyph& g : glyphs) size = std::max(size, g.size);
  }
  // Height comes from the style's own face at the largest glyph size, even where glyphs use
  // another face.
  FontMetrics m = fonts_.Metrics(style.face, size);
  TextLine line;
  line.begin = uint32_t(begin);
  line.end = uint32_t(end);
  line.width = width;
  // Measured from the top of the text; Layout adds the vertical offset later.
  line.baseline = total_ + m.ascender;
  line.height = m.lineHeight * std::max(0.0f, style.lineSpacing);
  line.direction = direction;
  uint32_t index = uint32_t(lines_.size());
  for (const ShapedGlyph& g : glyphs) placed_.push_back(Placed{g, index});
  lines_.push_back(line);
  total_ += line.height;
  widest_ = std::max(widest_, width);
}

void TextLayouter::BreakParagraph(size_t begin, size_t end, const TextStyle& style, float maxWidth) {
  const std::string& text = rich_.text();
  float width = shaper_.Shape(Request(begin, end, style, style.direction), paragraph_);
  TextDirection direction = shaper_.lastDirection();
  // A width of zero or less means no limit, so the paragraph's first shaping is used as it is.
  if (maxWidth <= 0 || width <= maxWidth) {
    AddLine(begin, end, style, direction, paragraph_, width);
    return;
  }

  // Width of any logical range from the paragraph's shaping: each cluster's advance is counted
  // at its first byte, so prefix_[b] - prefix_[a] is the width of [a, b) between clusters.
  size_t n = end - begin;
  // With clusters at bytes 0 and 3 of a 4-byte paragraph, advances 10 and 8, the sums become 0,
  // 10, 10, 10, 18. Bytes 0 to 3 then measure 10 and bytes 3 to 4 measure 8.
  prefix_.assign(n + 1, 0.0f);
  clusterStart_.assign(n + 1, 0);
  for (const ShapedGlyph& g : paragraph_) {
    size_t at = g.cluster - begin;
    prefix_[at + 1] += g.advance;
    clusterStart_[at] = 1;
  }
  clusterStart_[n] = 1;
  for (size_t i = 1; i <= n; ++i) prefix_[i] += prefix_[i - 1];
  auto span = [&](size_t a, size_t b) { return prefix_[b - begin] - prefix_[a - begin]; };

  auto emit = [&](size_t a, size_t b) {
    // Each line is shaped anew because glyphs and advances can differ once the text is cut. It is
    // given the paragraph's direction, so a line does not pick its own.
    float w = shaper_.Shape(Request(a, b, style, direction), line_);
    AddLine(a, b, style, direction, line_, w);
  };

  size_t lineStart = begin;
  size_t spaceRun = end;  // start of the spaces before the current character, if any
  // A candidate holds where the line would end and where the next would resume. Equal to
  // lineStart, it means no break has been found yet.
  Candidate best{begin, begin};
  char32_t prev = 0;
  for (size_t pos = begin; pos < end;) {
    size_t next = pos;
    char32_t cp = Unicode::Next(text, next);
    if (Unicode::IsSpace(cp)) {
      // Spaces only record where their run began. They never trigger a break, so trailing ones may
      // hang past the limit.
      if (prev != 0 && !Unicode::IsSpace(prev)) spaceRun = pos;
    } else if (clusterStart_[pos - begin] && !Unicode::IsMark(cp)) {
      if (pos > lineStart) {
        if (prev != 0 && Unicode::IsSpace(prev)) {
          // In "ab  cd" the candidate is {2, 4}: the line ends after b, the next starts at c, and
          // the spaces between belong to neither.
          if (spaceRun > lineStart && spaceRun < pos) best = {spaceRun, pos};
        } else if ((Unicode::IsWideBreakable(prev) || Unicode::IsWideBreakable(cp)) &&
                   !Unicode::NoBreakBefore(cp)) {
          best = {pos, pos};
        }
      }
      // Break while the line, with this character, is too wide; a single overlong word breaks
      // between its characters.
      size_t clusterEnd = pos + 1;
      while (clusterEnd < end && !clusterStart_[clusterEnd - begin]) ++clusterEnd;
      // Repeats because the text carried over may still be too wide. Each pass moves lineStart
      // forward, and a single cluster wider than the limit is accepted, as pos then equals
      // lineStart.
      while (pos > lineStart && span(lineStart, clusterEnd) > maxWidth) {
        if (best.end > lineStart && best.end <= pos) {
          emit(lineStart, best.end);
          lineStart = best.resume;
        } else {
          emit(lineStart, pos);
          lineStart = pos;
        }
        // The old candidate lies at or before the new line's start and must not be used again.
        best = {lineStart, lineStart};
      }
    }
    prev = cp;
    pos = next;
  }
  if (lineStart < end) emit(lineStart, end);
}

void TextLayouter::Build(std::string_view text, const TextStyle& style, float maxWidth) {
  rich_.Parse(text, style.color, style.richText);
  placed_.clear();
  lines_.clear();
  widest_ = 0;
  total_ = 0;
  if (!fonts_.valid(style.face)) return;
  // Zero is what BreakParagraph reads as unlimited, so only explicit line ends break the text.
  if (!style.wrap) maxWidth = 0;
  const std::string& plain = rich_.text();
  size_t start = 0;
  while (true) {
    size_t nl = plain.find_first_of("\r\n", start);
    size_t stop = nl == std::string::npos ? plain.size() : nl;
    // Empty lines still take up height: "a\n" makes two lines, and empty text makes one.
    if (stop == start) {
      AddLine(start, stop, style, TextDirection::LeftToRight, {}, 0);
    } else {
      BreakParagraph(start, stop, style, maxWidth);
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
    // Treats "\r\n" as a single line end; otherwise it would add an empty line.
    if (plain[nl] == '\r' && start < plain.size() && plain[start] == '\n') ++start;
  }
}

float TextLayouter::MeasureWidth(std::string_view text, FaceId face, int size) {
  TextStyle style;
  style.face = face;
  style.size = size;
  // Without wrapping, the result is the widest of the lines separated by explicit breaks.
  style.wrap = false;
  return Measure(text, style, 0).x;
}

Vec2 TextLayouter::Measure(std::string_view text, const TextStyle& style, float maxWidth) {
  Build(text, style, maxWidth);
  return {widest_, total_};
}

void TextLayouter::EmitQuads(TextLayout& out) {
  out.quads.clear();
  uint32_t generation = atlas_.generation();
  bool restarted = false;
  float invW = 1.0f / float(atlas_.width()), invH = 1.0f / float(atlas_.height());
  for (size_t i = 0; i < placed_.size(); ++i) {
    const Placed& p = placed_[i];
    const AtlasGlyph* g = atlas_.Find(p.glyph.face, p.glyph.glyph, p.glyph.size);
    if (atlas_.generation() != generation) {
      // The atlas was cleared to make room, so the quads so far point at wiped pixels. Start over
      // once on the fresh atlas; if the text overflows even that, keep only what came after.
      out.quads.clear();
      generation = atlas_.generation();
      if (!restarted) {
        restarted = true;
        // The loop's ++i wraps this to 0, so the pass restarts at the first glyph.
        i = size_t(-1);
        continue;
      }
    }
    if (!g || g->w == 0 || g->h == 0) continue;
    const TextLine& line = out.lines[p.line];
    GlyphQuad q;
    q.x = line.x + p.glyph.x + float(g->left);
    // y grows downwards while top counts upwards from the baseline: baseline 20, offset 0 and top
    // 15 put the quad at 5.
    q.y = line.baseline + p.glyph.y - float(g->top);
    q.w = g->w;
    q.h = g->h;
    q.u0 = float(g->x) * invW;
    q.v0 = float(g->y) * invH;
    q.u1 = float(g->x + g->w) * invW;
    q.v1 = float(g->y + g->h) * invH;
    q.color = p.glyph.color;
    out.quads.push_back(q);
  }
  // Lets the holder compare with the atlas later and lay out again once these coordinates are
  // stale.
  out.atlasGeneration = generation;
}

void TextLayouter::Layout(std::string_view text, const TextStyle& style, float boxWidth, float boxHeight,
                          TextLayout& out) {
  Build(text, style, boxWidth);
  // Without a box width, lines align against the widest one.
  float width = boxWidth > 0 ? boxWidth : widest_;
  float top = 0;
  // A box of 100 around text 40 high starts it at 30; text taller than the box gives a negative
  // offset and overflows both ends equally.
  if (style.valign == VAlign::Middle) top = (boxHeight - total_) * 0.5f;
  if (style.valign == VAlign::Bottom) top = boxHeight - total_;
  out.lines.assign(lines_.begin(), lines_.end());
  for (TextLine& line : out.lines) {
    line.baseline += top;
    if (style.align == HAlign::Center) line.x = (width - line.width) * 0.5f;
    if (style.align == HAlign::Right) line.x = width - line.width;
  }
  out.width = widest_;
  out.height = total_;
  // Must come last, since the quads take their positions from the lines as aligned above.
  EmitQuads(out);
}

}  // namespace vt
