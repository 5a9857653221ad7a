// A text on a UI rectangle: size in canvas units, colour, alignment, the bold or regular face of
// the language, wrapping, shrinking to fit, colour tags. Owned by its GameObject.
#pragma once

#include <string>

#include "engine/ui/UiElement.h"
#include "engine/ui/UiTextBlock.h"

namespace vt {

class UiText : public Behaviour<UiText, UiElement> {
  VT_COMPONENT(UiText)
 public:
  // Alignment in the rectangle, rows top to bottom: 0 upper left ... 4 middle centre ... 8 lower right.
  enum Alignment {
    kUpperLeft,
    kUpperCenter,
    kUpperRight,
    kMiddleLeft,
    kMiddleCenter,
    kMiddleRight,
    kLowerLeft,
    kLowerCenter,
    kLowerRight,
  };

  std::string text;
  float fontSize = 28;  // canvas units
  Color color;
  int alignment = kMiddleCenter;
  bool bold = false;  // the language's title face; otherwise its body face
  bool wrap = true;
  bool bestFit = false;  // shrink down to minFontSize until the text fits the rectangle
  float minFontSize = 10;
  float lineSpacing = 1;
  bool richText = true;  // <color=#ffcc00>...</color> and friends
  int language = -1;     // a language index, or -1 for the UI's current language
  bool raycastTarget = false;

  static void Reflect(TypeBuilder<UiText>& t) {
    t.field("text", &UiText::text)
        .field("fontSize", &UiText::fontSize)
        .field("color", &UiText::color)
        .field("alignment", &UiText::alignment)
        .field("bold", &UiText::bold)
        .field("wrap", &UiText::wrap)
        .field("bestFit", &UiText::bestFit)
        .field("minFontSize", &UiText::minFontSize)
        .field("lineSpacing", &UiText::lineSpacing)
        .field("richText", &UiText::richText)
        .field("language", &UiText::language)
        .field("raycastTarget", &UiText::raycastTarget);
  }

  // The laid-out text of the last frame it was drawn, in window pixels from the rectangle's top
  // left; empty before it has been drawn or when there are no fonts.
  const TextLayout& layout() const { return block_.layout(); }
  // Size of the last layout in canvas units, and the font size best fit settled on.
  Vec2 preferredSize() const;
  float shownFontSize() const;
  int layoutCount() const { return block_.layoutCount(); }

  void Draw(UiDrawList& list, UiSystem& ui) override;
  bool BlocksPointer() const override { return raycastTarget; }

 private:
  UiTextBlock block_;
  float scale_ = 0;  // window pixels per canvas unit of the last layout
};

}  // namespace vt
