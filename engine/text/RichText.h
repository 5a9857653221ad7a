// Splits text with colour, bold and size tags into plain text plus style spans over it.
// Owned by whoever lays text out; its buffers are reused from one Parse to the next.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Math.h"

namespace vt {

// A run of plain text with one style; spans cover the text in order, without gaps.
struct TextSpan {
  uint32_t begin = 0, end = 0;  // bytes of the plain text
  Color color;
  bool bold = false;
  int size = 0;  // pixels; 0 keeps the base size
};

class RichText {
 public:
  static constexpr int kMaxDepth = 32;  // deeper nesting shows the extra tags as text

  RichText();

  // Understood: <color=X>...</color> (X: #rgb, #rrggbb, #rrggbbaa or a name, optionally quoted),
  // <b>...</b>, <size=N>...</size>; tags nest, and one left open runs to the end. Anything else
  // that looks like a tag, a bad value or a closer with no opener stays in the text as written.
  // With tags off the text is taken literally. Invalid UTF-8 becomes U+FFFD.
  void Parse(std::string_view tagged, Color baseColor, bool tags = true);

  const std::string& text() const { return text_; }
  const std::vector<TextSpan>& spans() const { return spans_; }

  static bool ParseColor(std::string_view value, Color& out);

 private:
  enum class Kind : uint8_t { Color, Bold, Size };
  struct Open {
    Kind kind;
    Color color;
    int size;
  };

  bool TryTag(std::string_view tag);  // tag without the angle brackets
  void Emit(uint32_t from, uint32_t to);
  TextSpan Current() const;

  std::string text_;
  std::vector<TextSpan> spans_;
  std::vector<Open> stack_;
  Color base_;
};

}  // namespace vt
