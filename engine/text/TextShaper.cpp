/*
 * Shapes one line by cleaning a copy of it, cutting the copy into ranges of one face and size, and
 * sending those through one of two engines. Raqm takes lines with right-to-left content; the
 * others go to HarfBuzz run by run. Both paths append glyphs along a running pen and return it as
 * the line's width. clean_, ranges_ and used_ are scratch state refilled per call, so one shaper
 * cannot serve two calls at once. Offsets inside are relative to the copy; the range's begin is
 * added back to give clusters in the caller's text.
 */
#include "engine/text/TextShaper.h"

#include <hb-ft.h>
#include <hb.h>
#include <raqm.h>

#include <algorithm>

#include "engine/text/Unicode.h"

namespace vt {

namespace {

// Shaping always gets a language, so glyph choice never depends on the process locale.
const char* LanguageOf(const ShapeRequest& r) { return r.language && *r.language ? r.language : "und"; }

}  // namespace

TextShaper::TextShaper(FontLibrary& fonts) : fonts_(fonts), buffer_(hb_buffer_create()) {
  clean_.reserve(256);
  ranges_.reserve(32);
  hb_buffer_pre_allocate(buffer_, 256);
}

TextShaper::~TextShaper() { hb_buffer_destroy(buffer_); }

// Digits, spaces and malformed bytes score 0 and are passed over: in "12 " followed by a Hebrew
// letter, the letter decides and the result is RightToLeft.
TextDirection TextShaper::DetectDirection(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    int d = Unicode::StrongDirection(Unicode::Next(text, i));
    if (d != 0) return d > 0 ? TextDirection::LeftToRight : TextDirection::RightToLeft;
  }
  return TextDirection::LeftToRight;
}

// Finds or adds the pair in used_, which holds this line's faces. When the table is full or the
// face cannot be sized, the line's first face stands in; null comes back only when there is no
// first one. used_ is a fixed array, so a returned pointer holds for the rest of the line.
const TextShaper::Used* TextShaper::Resolve(FaceId face, int size) {
  for (int i = 0; i < usedCount_; ++i) {
    if (used_[i].face == face && used_[i].size == size) return &used_[i];
  }
  if (usedCount_ == kMaxFacesPerLine) return usedCount_ > 0 ? &used_[0] : nullptr;
  FT_FaceRec_* ft = fonts_.Sized(face, size);
  if (!ft) return usedCount_ > 0 ? &used_[0] : nullptr;
  used_[usedCount_] = Used{face, size, ft};
  return &used_[usedCount_++];
}

Color TextShaper::ColorAt(const ShapeRequest& r, uint32_t cluster) const {
  if (r.spans.empty()) return r.color;
  // The search needs spans ordered by end and takes the first one ending past the cluster: with
  // ends 5 and 9, cluster 5 gets the second. Beyond the last end the last colour carries on.
  auto it = std::upper_bound(r.spans.begin(), r.spans.end(), cluster,
                             [](uint32_t c, const TextSpan& s) { return c < s.end; });
  return (it != r.spans.end() ? *it : r.spans.back()).color;
}

float TextShaper::Shape(std::string_view text, FaceId face, int size, std::vector<ShapedGlyph>& out,
                        TextDirection direction) {
  ShapeRequest r;
  r.text = text;
  r.face = face;
  r.size = size;
  r.direction = direction;
  return Shape(r, out);
}

float TextShaper::Shape(const ShapeRequest& r, std::vector<ShapedGlyph>& out) {
  out.clear();
  size_t begin = std::min(r.begin, r.text.size());
  size_t end = std::min(r.end, r.text.size());
  if (begin >= end || !fonts_.valid(r.face)) return 0;

  // Shape a copy with the same byte offsets: bad bytes become '?', control characters spaces.
  clean_.assign(r.text.substr(begin, end - begin));
  for (size_t i = 0; i < clean_.size();) {
    size_t n = Unicode::ValidLength(clean_, i);
    if (n == 0) {
      clean_[i++] = '?';
    } else {
      if (n == 1 && static_cast<unsigned char>(clean_[i]) < 0x20) clean_[i] = ' ';
      i += n;
    }
  }
  last_ = r.direction == TextDirection::Auto ? DetectDirection(clean_) : r.direction;

  // One face per character: the span's face when it has the glyph, a fallback when not; marks
  // stay with their base so they can be placed on it.
  ranges_.clear();
  usedCount_ = 0;
  size_t span = 0;
  FaceId prevFace = kNoFace;
  bool bidi = alwaysBidi_ || last_ == TextDirection::RightToLeft;
  for (size_t i = 0; i < clean_.size();) {
    size_t at = i;
    char32_t cp = Unicode::Next(clean_, i);
    bidi = bidi || Unicode::NeedsBidi(cp);
    FaceId styleFace = r.face;
    int size = r.size;
    if (!r.spans.empty()) {
      while (span + 1 < r.spans.size() && r.spans[span].end <= begin + at) ++span;
      const TextSpan& s = r.spans[span];
      if (s.bold) styleFace = fonts_.BoldOf(r.face);
      if (s.size > 0) size = s.size;
    }
    size = FontLibrary::ClampSize(size);
    FaceId face = prevFace != kNoFace && Unicode::IsMark(cp) ? prevFace : fonts_.FaceFor(styleFace, cp);
    prevFace = face;
    // Neighbours with equal face and size grow one range, so ranges_ covers clean_ without gaps or
    // overlaps. A colour change alone does not split a range, which lets ligatures and kerning
    // work across it.
    if (!ranges_.empty() && ranges_.back().face == face && ranges_.back().size == size) {
      ranges_.back().end = uint32_t(i);
    } else {
      ranges_.push_back(Range{uint32_t(at), uint32_t(i), face, size});
    }
  }
  return bidi ? ShapeBidi(r, begin, out) : ShapeDirect(r, begin, out);
}

float TextShaper::ShapeBidi(const ShapeRequest& r, size_t begin, std::vector<ShapedGlyph>& out) {
  raqm_t* rq = raqm_create();
  if (!rq) return 0;
  // The Raqm calls after this one run only while ok holds; one failure leaves glyphs null, and the
  // line comes out empty with width 0.
  bool ok = raqm_set_text_utf8(rq, clean_.data(), clean_.size());
  for (const Range& range : ranges_) {
    const Used* used = Resolve(range.face, range.size);
    ok = ok && used && raqm_set_freetype_face_range(rq, used->ft, range.begin, range.end - range.begin);
  }
  ok = ok && raqm_set_par_direction(
                 rq, last_ == TextDirection::RightToLeft ? RAQM_DIRECTION_RTL : RAQM_DIRECTION_LTR);
  ok = ok && raqm_set_language(rq, LanguageOf(r), 0, clean_.size());
  ok = ok && raqm_layout(rq);
  size_t count = 0;
  raqm_glyph_t* glyphs = ok ? raqm_get_glyphs(rq, &count) : nullptr;
  float pen = 0;
  if (glyphs) {
    out.reserve(count);
    for (size_t g = 0; g < count; ++g) {
      const raqm_glyph_t& rg = glyphs[g];
      ShapedGlyph sg;
      sg.glyph = rg.index;
      for (int u = 0; u < usedCount_; ++u) {
        if (used_[u].ft == rg.ftface) {
          sg.face = used_[u].face;
          sg.size = used_[u].size;
          break;
        }
      }
      // Raqm positions are 64ths of a pixel with y up: an x_offset of 96 is 1.5 pixels, and y is
      // negated for the y-down layout.
      sg.x = pen + float(rg.x_offset) / 64.0f;
      sg.y = -float(rg.y_offset) / 64.0f;
      sg.advance = float(rg.x_advance) / 64.0f;
      sg.cluster = uint32_t(begin) + rg.cluster;
      sg.color = ColorAt(r, sg.cluster);
      pen += sg.advance;
      out.push_back(sg);
    }
  }
  raqm_destroy(rq);
  return pen;
}

// Appends one run of a single face and script. pen comes in by reference so that the next run
// starts where this one ended.
void TextShaper::ShapeRun(const ShapeRequest& r, size_t begin, const Used& face, uint32_t from, uint32_t to,
                          int script, float& pen, std::vector<ShapedGlyph>& out) {
  hb_font_t* font = fonts_.Shaping(face.face, face.size);
  if (!font || to <= from) return;
  hb_buffer_clear_contents(buffer_);
  // The whole line goes in as context, so letters join and marks attach across run edges.
  hb_buffer_add_utf8(buffer_, clean_.data(), int(clean_.size()), from, int(to - from));
  hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer_, hb_script_t(script));
  hb_buffer_set_language(buffer_, hb_language_from_string(LanguageOf(r), -1));
  // Marks keep their own cluster instead of taking their base's, while the values still run in
  // order along the line.
  hb_buffer_set_cluster_level(buffer_, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
  hb_shape(font, buffer_, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, nullptr);
  for (unsigned g = 0; g < count; ++g) {
    ShapedGlyph sg;
    sg.glyph = info[g].codepoint;
    sg.face = face.face;
    sg.size = face.size;
    sg.x = pen + float(pos[g].x_offset) / 64.0f;
    sg.y = -float(pos[g].y_offset) / 64.0f;
    sg.advance = float(pos[g].x_advance) / 64.0f;
    sg.cluster = uint32_t(begin) + info[g].cluster;
    sg.color = ColorAt(r, sg.cluster);
    pen += sg.advance;
    out.push_back(sg);
  }
}

// Ranges are walked in text order, which is the visual order too when nothing runs right to left.
// A range whose face cannot be resolved is skipped and the rest are still shaped.
float TextShaper::ShapeDirect(const ShapeRequest& r, size_t begin, std::vector<ShapedGlyph>& out) {
  // Left to right only: runs split where the face or the script changes. Neutral characters
  // (digits, spaces, punctuation, marks) join the script around them, the first ones the next.
  hb_unicode_funcs_t* ucd = hb_unicode_funcs_get_default();
  float pen = 0;
  for (const Range& range : ranges_) {
    const Used* used = Resolve(range.face, range.size);
    if (!used) continue;
    uint32_t runStart = range.begin;
    hb_script_t runScript = HB_SCRIPT_COMMON;
    for (size_t i = range.begin; i < range.end;) {
      size_t at = i;
      hb_script_t s = hb_unicode_script(ucd, Unicode::Next(clean_, i));
      if (s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN) continue;
      if (runScript == HB_SCRIPT_COMMON) {
        runScript = s;
      } else if (s != runScript) {
        // For "1 a" followed by a Greek letter, the digit and space wait, 'a' at byte 2 makes the
        // run Latin, and the Greek letter at byte 3 flushes bytes 0 to 2 and opens a new run.
        ShapeRun(r, begin, *used, runStart, uint32_t(at), runScript, pen, out);
        runStart = uint32_t(at);
        runScript = s;
      }
    }
    ShapeRun(r, begin, *used, runStart, range.end, runScript, pen, out);
  }
  return pen;
}

}  // namespace vt
