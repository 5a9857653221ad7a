/*
 * Turns tagged text into plain text and a list of style spans over its bytes. Parse scans once,
 * copying characters to text_ and handing each bracketed piece to TryTag, which pushes or removes
 * entries on stack_. Before a tag can change that stack, Emit closes the run so far with the style
 * Current works out from it. Pieces TryTag refuses are copied as ordinary text.
 */
#include "engine/text/RichText.h"

#include <charconv>

#include "engine/content/ContentReader.h"
#include "engine/text/Unicode.h"

namespace vt {

namespace {

struct NamedColor {
  std::string_view name;
  uint32_t rgba;
};

constexpr NamedColor kNames[] = {
    {"red", 0xff0000ff},    {"green", 0x008000ff},   {"blue", 0x0000ffff},   {"white", 0xffffffff},
    {"black", 0x000000ff},  {"yellow", 0xffff00ff},  {"orange", 0xffa500ff}, {"cyan", 0x00ffffff},
    {"aqua", 0x00ffffff},   {"magenta", 0xff00ffff}, {"purple", 0x800080ff}, {"grey", 0x808080ff},
    {"gray", 0x808080ff},   {"lime", 0x00ff00ff},    {"brown", 0xa52a2aff},  {"navy", 0x000080ff},
    {"silver", 0xc0c0c0ff}, {"pink", 0xffc0cbff},    {"gold", 0xffd700ff},
};

Color FromRgba(uint32_t v) {
  // Red sits in the top byte and alpha in the lowest: 0xffa500ff gives 1, 165 / 255 = 0.647, 0 and
  // 1.
  return {float((v >> 24) & 0xff) / 255.0f, float((v >> 16) & 0xff) / 255.0f, float((v >> 8) & 0xff) / 255.0f,
          float(v & 0xff) / 255.0f};
}

// Only `a` is lowered, so `b` must already be lower case, as the names and tags passed here are.
// Only ASCII letters fold.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

std::string_view Unquote(std::string_view v) {
  // Both ends must carry the same quote mark; the length test keeps a lone quote from counting as
  // a pair.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

}  // namespace

RichText::RichText() {
  text_.reserve(256);
  spans_.reserve(16);
  stack_.reserve(kMaxDepth);
}

bool RichText::ParseColor(std::string_view value, Color& out) {
  value = Unquote(value);
  if (!value.empty() && value[0] == '#') return ContentReader::HexColor(value.substr(1), out);
  for (const auto& n : kNames) {
    if (EqualsNoCase(value, n.name)) {
      out = FromRgba(n.rgba);
      return true;
    }
  }
  return false;
}

TextSpan RichText::Current() const {
  TextSpan s;
  s.color = base_;
  // Walks from the outermost tag to the innermost, so the last colour or size wins. Size stays 0
  // when no size tag is open.
  for (const Open& o : stack_) {
    if (o.kind == Kind::Color) s.color = o.color;
    if (o.kind == Kind::Bold) s.bold = true;
    if (o.kind == Kind::Size) s.size = o.size;
  }
  return s;
}

void RichText::Emit(uint32_t from, uint32_t to) {
  if (to <= from) return;
  TextSpan s = Current();
  if (!spans_.empty()) {
    TextSpan& last = spans_.back();
    // Extends the previous span when the style is unchanged, so a refused tag or an empty pair
    // such as <b></b> does not split a run.
    if (last.end == from && last.color == s.color && last.bold == s.bold && last.size == s.size) {
      last.end = to;
      return;
    }
  }
  s.begin = from;
  s.end = to;
  spans_.push_back(s);
}

bool RichText::TryTag(std::string_view tag) {
  if (!tag.empty() && tag[0] == '/') {
    std::string_view name = tag.substr(1);
    Kind kind;
    if (EqualsNoCase(name, "color")) {
      kind = Kind::Color;
    } else if (EqualsNoCase(name, "b")) {
      kind = Kind::Bold;
    } else if (EqualsNoCase(name, "size")) {
      kind = Kind::Size;
    } else {
      return false;
    }
    // Close the innermost open tag of that kind, so crossed tags still end where they say.
    for (size_t i = stack_.size(); i-- > 0;) {
      // In "<b><color=red>x</b>y" the bold entry is removed from beneath the colour, so y stays
      // red but is no longer bold.
      if (stack_[i].kind == kind) {
        stack_.erase(stack_.begin() + std::ptrdiff_t(i));
        return true;
      }
    }
    return false;
  }
  // Checked after the closers, so tags can still be closed at full depth.
  if (int(stack_.size()) >= kMaxDepth) return false;
  if (EqualsNoCase(tag, "b")) {
    stack_.push_back({Kind::Bold, {}, 0});
    return true;
  }
  size_t eq = tag.find('=');
  if (eq == std::string_view::npos) return false;
  std::string_view name = tag.substr(0, eq), value = tag.substr(eq + 1);
  if (EqualsNoCase(name, "color")) {
    Color c;
    if (!ParseColor(value, c)) return false;
    stack_.push_back({Kind::Color, c, 0});
    return true;
  }
  if (EqualsNoCase(name, "size")) {
    value = Unquote(value);
    int size = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
    // The whole value must be a positive number: "12" passes, while "12px", "0" and an overflowing
    // value leave the tag as text.
    if (ec != std::errc() || end != value.data() + value.size() || size <= 0) return false;
    stack_.push_back({Kind::Size, {}, size});
    return true;
  }
  return false;
}

void RichText::Parse(std::string_view tagged, Color baseColor, bool tags) {
  text_.clear();
  spans_.clear();
  stack_.clear();
  base_ = baseColor;
  uint32_t spanStart = 0;
  size_t i = 0;
  while (i < tagged.size()) {
    if (tags && tagged[i] == '<') {
      size_t close = tagged.find('>', i + 1);
      size_t reopen = tagged.find('<', i + 1);
      // Another '<' before the next '>' makes this one literal: in "a < b <b>c" only the second
      // starts a tag.
      if (close != std::string_view::npos && (reopen == std::string_view::npos || close < reopen)) {
        uint32_t here = uint32_t(text_.size());
        // Must run before TryTag, because Emit reads the style from the stack that TryTag changes.
        Emit(spanStart, here);  // the text so far keeps the style it had
        if (TryTag(tagged.substr(i + 1, close - i - 1))) {
          spanStart = here;
          i = close + 1;
          continue;
        }
        // The tag was refused and the stack is untouched. The '<' is copied below, and the next
        // Emit joins it to the span just written.
        spanStart = here;
      }
    }
    size_t n = Unicode::ValidLength(tagged, i);
    if (n == 0) {
      // Replaces one bad byte and moves on by one, so decoding resumes at the very next byte.
      Unicode::Append(text_, Unicode::kReplacement);
      ++i;
    } else {
      text_.append(tagged.substr(i, n));
      i += n;
    }
  }
  Emit(spanStart, uint32_t(text_.size()));
}

}  // namespace vt
