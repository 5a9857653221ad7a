/*
 * Turns JSON text into a tree and converts its nodes into checked engine values. Parse tries the
 * quick PlainJson reader first; when that declines, it checks nesting depth and then runs the
 * library's parser, which either accepts the text or supplies the error. The value readers test
 * type, size and range, and report failure by returning false, except ReadCurve, which returns a
 * message. Composite values are gathered in locals and copied out only once complete, while Floats
 * writes straight into its caller's array.
 */
#include "engine/content/ContentReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/scene/Curve.h"

namespace vt {

using nlohmann::json;

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int LineAt(std::string_view text, size_t byte) {
  byte = std::min(byte, text.size());
  return 1 + int(std::count(text.begin(), text.begin() + long(byte), '\n'));
}

// Where the text first nests deeper than the limit, or npos. Brackets inside strings do not count;
// text that is not JSON may be misread here, but the parser refuses it anyway.
size_t TooDeepAt(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so an escaped quote does not end the string.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 64, the position returned is that of the 65th bracket open at once.
      if (++depth > limit) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string_view::npos;
}

// The plain JSON that content files are made of, read straight into the tree: ASCII text, the short
// escapes, numbers of the usual forms, no repeated keys, nested within the limit. It builds what the
// library's parser builds (the same value types, numbers converted the same way) at a fraction of the
// cost; anything else it declines, and the library's parser reads the file, with its own words for
// what is wrong.
class PlainJson {
 public:
  PlainJson(std::string_view text, int maxDepth)
      : p_(text.data()), end_(text.data() + text.size()), depthLeft_(maxDepth) {}

  bool Read(json& out) {
    SkipSpace();
    if (!Value(out)) return false;
    SkipSpace();
    // Anything left after the one value makes the whole text declined.
    return p_ == end_;
  }

 private:
  void SkipSpace() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  bool Literal(std::string_view word) {
    // Only the word's own length is compared. In "truex" the word matches, and the stray x is then
    // declined by whoever reads on.
    if (size_t(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
    p_ += word.size();
    return true;
  }

  bool Value(json& out) {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{':
        return Object(out);
      case '[':
        return Array(out);
      case '"': {
        std::string s;
        if (!String(s)) return false;
        out = std::move(s);
        return true;
      }
      case 't':
        // The value is stored before the word is checked; a failed read leaves partial results in
        // out, which Parse clears.
        out = true;
        return Literal("true");
      case 'f':
        out = false;
        return Literal("false");
      case 'n':
        out = nullptr;
        return Literal("null");
      default:
        return Number(out);
    }
  }

  // Nesting past the limit is declined too: the library's way reports it.
  bool Object(json& out) {
    // The allowance drops on entry and is given back at the closing bracket, so siblings do not
    // use it up. With 64 to start with, the 65th nested level finds zero and is declined.
    if (depthLeft_-- == 0) return false;
    ++p_;
    out = json::object();
    json::object_t& members = *out.get_ptr<json::object_t*>();
    SkipSpace();
    if (p_ < end_ && *p_ == '}') {
      ++p_;
      ++depthLeft_;
      return true;
    }
    for (;;) {
      SkipSpace();
      std::string key;
      if (p_ == end_ || *p_ != '"' || !String(key)) return false;
      SkipSpace();
      if (p_ == end_ || *p_ != ':') return false;
      ++p_;
      SkipSpace();
      // The member is created first as null, so its value is read in place instead of being built
      // apart and moved in.
      auto [it, fresh] = members.emplace(std::move(key), nullptr);
      if (!fresh || !Value(it->second)) return false;  // a repeated key is the library's to settle
      SkipSpace();
      if (p_ == end_) return false;
      if (*p_ == '}') {
        ++p_;
        ++depthLeft_;
        return true;
      }
      // After a comma the loop demands another key, so a trailing comma is declined.
      if (*p_++ != ',') return false;
    }
  }

  bool Array(json& out) {
    if (depthLeft_-- == 0) return false;
    ++p_;
    out = json::array();
    json::array_t& items = *out.get_ptr<json::array_t*>();
    SkipSpace();
    if (p_ < end_ && *p_ == ']') {
      ++p_;
      ++depthLeft_;
      return true;
    }
    for (;;) {
      SkipSpace();
      items.emplace_back();
      // The nested read fills the last element in place. This list does not grow until that
      // returns, so the reference holds. For "[1,]" the closing bracket reaches Number, which
      // declines it.
      if (!Value(items.back())) return false;
      SkipSpace();
      if (p_ == end_) return false;
      if (*p_ == ']') {
        ++p_;
        ++depthLeft_;
        return true;
      }
      if (*p_++ != ',') return false;
    }
  }

  bool String(std::string& out) {
    ++p_;
    // Start of the stretch not yet copied. Plain characters are appended in one go at an escape or
    // the closing quote: a\nb is added as "a", a newline, then "b".
    const char* run = p_;
    for (;;) {
      if (p_ == end_) return false;
      unsigned char c = static_cast<unsigned char>(*p_);
      if (c == '"') break;
      if (c < 0x20 || c >= 0x80) return false;  // control bytes and UTF-8: the library checks them
      if (c != '\\') {
        ++p_;
        continue;
      }
      out.append(run, p_);
      if (++p_ == end_) return false;
      switch (*p_) {
        case '"':
        case '\\':
        case '/':
          out += *p_;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        default:
          return false;  // \u and anything else
      }
      run = ++p_;
    }
    out.append(run, p_);
    ++p_;
    return true;
  }

  static bool Digit(char c) { return c >= '0' && c <= '9'; }

  // As the library does: a whole number is unsigned, or signed when it has a minus; one with a
  // fraction or an exponent is a double, rounded as strtod rounds.
  bool Number(json& out) {
    const char* start = p_;
    bool negative = p_ < end_ && *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_ || !Digit(*p_)) return false;
    // A leading zero stands alone. In "01" the number ends after the 0, and the 1 is declined by
    // the caller, which expects a comma, a closing bracket or the end.
    if (*p_ == '0') {
      ++p_;
    } else {
      while (p_ < end_ && Digit(*p_)) ++p_;
    }
    const char* intEnd = p_;
    bool whole = true;
    if (p_ < end_ && *p_ == '.') {
      whole = false;
      if (++p_ == end_ || !Digit(*p_)) return false;
      while (p_ < end_ && Digit(*p_)) ++p_;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      whole = false;
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !Digit(*p_)) return false;
      while (p_ < end_ && Digit(*p_)) ++p_;
    }
    if (whole) {
      const char* digits = start + (negative ? 1 : 0);
      // Eighteen digits stay below 10^18, which fits both 64-bit types, so neither the sum below
      // nor the negation can overflow.
      if (intEnd - digits > 18) return false;  // near the limits of the types: the library's call
      uint64_t u = 0;
      for (const char* d = digits; d < intEnd; ++d) u = u * 10 + uint64_t(*d - '0');
      if (negative) {
        out = -int64_t(u);
      } else {
        out = u;
      }
      return true;
    }
    double d = 0;
    auto [ptr, ec] = std::from_chars(start, p_, d);
    // A value outside double's range, such as 1e400, is declined here and left to the library.
    if (ec != std::errc() || ptr != p_ || !std::isfinite(d)) return false;
    out = d;
    return true;
  }

  const char* p_;
  const char* end_;
  int depthLeft_;
};

}  // namespace

bool ContentReader::Parse(std::string_view text, json& out, ContentError& err) {
  if (PlainJson(text, kMaxDepth).Read(out)) return true;
  out = nullptr;  // what it read before it declined
  // Runs before the library's parser, so text nested too deeply is refused without building its
  // tree.
  if (size_t at = TooDeepAt(text, kMaxDepth); at != std::string_view::npos) {
    err.line = LineAt(text, at);
    err.what =
        "nested deeper than " + std::to_string(kMaxDepth) + " levels at line " + std::to_string(err.line);
    return false;
  }
  try {
    out = json::parse(text.begin(), text.end());
    return true;
  } catch (const json::parse_error& e) {
    // The library counts bytes from one and LineAt takes an offset from zero; a count of zero
    // stays at the start.
    err.line = LineAt(text, e.byte > 0 ? e.byte - 1 : 0);
    // The parser's own words, without its prefix and position.
    std::string detail = e.what();
    size_t col = detail.find("column ");
    size_t colon = col == std::string::npos ? std::string::npos : detail.find(": ", col);
    if (colon != std::string::npos) detail = detail.substr(colon + 2);
    err.what = "malformed JSON at line " + std::to_string(err.line) + ": " + detail;
  } catch (const json::exception& e) {
    std::string detail = e.what();
    // Errors other than syntax ones carry no position, so err.line is left as it was and only the
    // bracketed prefix is cut.
    if (size_t p = detail.find("] "); p != std::string::npos) detail = detail.substr(p + 2);
    err.what = "malformed JSON: " + detail;
  }
  out = nullptr;
  return false;
}

std::string ContentReader::Describe(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a switch";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      return v.dump();
    case json::value_t::string:
      return "a text";
    case json::value_t::array:
      return "a list of " + std::to_string(v.size());
    case json::value_t::object:
      return "an object";
    default:
      return "an unreadable value";
  }
}

bool ContentReader::Float(const json& v, float& out, double lo, double hi) {
  if (!v.is_number()) return false;
  double d = v.get<double>();
  // The range is tested as a double, before narrowing. The magnitude limit of 1e30 is well inside
  // float's range, so the cast cannot overflow.
  if (!std::isfinite(d) || std::fabs(d) > kMaxMagnitude || d < lo || d > hi) return false;
  out = float(d);
  return true;
}

// A failure partway leaves the earlier elements already written, which is why callers pass a
// scratch array.
bool ContentReader::Floats(const json& v, float* out, size_t n) {
  if (!v.is_array() || v.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (!Float(v[i], out[i])) return false;
  return true;
}

bool ContentReader::Int(const json& v, int& out, int64_t lo, int64_t hi) {
  // Narrowing the bounds to int's own range makes each cast to int below fit, whatever the caller
  // asked for.
  lo = std::max<int64_t>(lo, INT_MIN);
  hi = std::min<int64_t>(hi, INT_MAX);
  // Must come before the integer test, which is also true for unsigned numbers; reading a huge one
  // as signed would wrap it.
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    // A negative hi is ruled out first, since converted to unsigned it would become a huge limit.
    if (hi < 0 || u > uint64_t(hi) || int64_t(u) < lo) return false;
    out = int(u);
    return true;
  }
  if (v.is_number_integer()) {
    int64_t i = v.get<int64_t>();
    if (i < lo || i > hi) return false;
    out = int(i);
    return true;
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    // The floor test lets 3.0 through and refuses 3.5.
    if (!std::isfinite(d) || std::floor(d) != d || d < double(lo) || d > double(hi)) return false;
    out = int(d);
    return true;
  }
  return false;
}

bool ContentReader::ReadVec2(const json& v, Vec2& out) {
  float f[2];
  if (!Floats(v, f, 2)) return false;
  out = {f[0], f[1]};
  return true;
}

bool ContentReader::ReadVec3(const json& v, Vec3& out) {
  float f[3];
  if (!Floats(v, f, 3)) return false;
  out = {f[0], f[1], f[2]};
  return true;
}

bool ContentReader::Rotation(const json& v, Quat& out) {
  float e[4];
  if (Floats(v, e, 3)) {
    out = Quat::Euler(e[0], e[1], e[2]);
    return true;
  }
  // The key's presence is checked before indexing, because indexing a const object needs the key
  // to exist. Extra members beside "quat" are refused.
  if (!v.is_object() || v.size() != 1 || !v.contains("quat") || !Floats(v["quat"], e, 4)) return false;
  // Summed as doubles: components may reach 1e30, and their squares would overflow a float.
  double n = std::sqrt(double(e[0]) * e[0] + double(e[1]) * e[1] + double(e[2]) * e[2] + double(e[3]) * e[3]);
  // Written as a negation so that a NaN length would fail too. For [0, 0, 0, 2] the length is 2
  // and the result is [0, 0, 0, 1].
  if (!(n > 1e-6)) return false;
  out = Quat{float(e[0] / n), float(e[1] / n), float(e[2] / n), float(e[3] / n)};
  return true;
}

bool ContentReader::HexColor(std::string_view hex, Color& out) {
  if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
  const bool shortForm = hex.size() <= 4;
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < hex.size(); i += shortForm ? 1 : 2) {
    // In the short form one digit serves as both halves: "f80" reads as ff, 88, 00, giving 1,
    // 136/255 and 0. Alpha keeps its default of 1 when no digits are given for it.
    int hi = HexDigit(hex[i]), lo = shortForm ? hi : HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    c[shortForm ? i : i / 2] = float(hi * 16 + lo) / 255.0f;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

bool ContentReader::ReadColor(const json& v, Color& out) {
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    // The sizes include the '#', so only six or eight digits pass; the short forms HexColor
    // accepts are refused here.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    return HexColor(std::string_view(s).substr(1), out);
  }
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < v.size(); ++i)
    if (!Float(v[i], c[i], 0, 1)) return false;
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

std::string ContentReader::ReadCurve(const json& v, Curve* out) {
  const char* expected = "expected a curve {\"keys\": [[time, value, inTangent, outTangent], ...]}, got ";
  const json* keys = &v;
  if (v.is_object()) {
    if (v.size() != 1 || !v.contains("keys")) return expected + Describe(v);
    keys = &v["keys"];
  }
  if (!keys->is_array()) return expected + Describe(v);
  Curve c;
  c.keys.reserve(keys->size());
  for (size_t i = 0; i < keys->size(); ++i) {
    const json& k = (*keys)[i];
    float f[4] = {0, 0, 0, 0};
    // Anything that is not a list counts as length 0 and falls into the refusal below.
    size_t n = k.is_array() ? k.size() : 0;
    if ((n != 2 && n != 4) || !Floats(k, f, n))
      return "key " + std::to_string(i) +
             ": expected [time, value] or [time, value, inTangent, outTangent], got " + Describe(k);
    // Equal times are allowed, so two keys may share a moment; only going back is refused.
    if (!c.keys.empty() && f[0] < c.keys.back().time)
      return "key " + std::to_string(i) + ": keys must be in time order";
    c.keys.push_back({f[0], f[1], f[2], f[3]});
  }
  // A null out just checks the curve. On an error the function has already returned, leaving the
  // caller's curve untouched.
  if (out) *out = std::move(c);
  return {};
}

}  // namespace vt
