#include "game/run/EffectUpScore.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/platform/Numbers.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiText.h"

namespace vt {

namespace {
void Show(UiText* text, float value) { text->text = std::to_string(RoundToInt(value)); }
Color Add(Color a, Color b, float sign) {
  return {a.r + b.r * sign, a.g + b.g * sign, a.b + b.b * sign, a.a + b.a * sign};
}
}  // namespace

void EffectUpScore::Awake() {
  if (!myText) myText = GetComponent<UiText>();
  // A count of one step still has a half of one step, so the steps below never divide by zero.
  timeEffect = std::max(timeEffect, 1);
  timeHalfEffect = std::max(timeEffect / 2, 1);
  if (myText) {
    oldColor = myText->color;
    oldSize = myText->fontSize;
  }
}

void EffectUpScore::StartEffect(float score) {
  if (!myText) return;
  if (mesEffect) {  // the look of a count cut short goes back before the next one begins
    myText->color = oldColor;
    myText->fontSize = oldSize;
  }
  scoreNew = score;
  stepScore = score / float(timeEffect);
  const float h = float(timeHalfEffect);
  stepColor = {(colorEffect.r - oldColor.r) / h, (colorEffect.g - oldColor.g) / h,
               (colorEffect.b - oldColor.b) / h, (colorEffect.a - oldColor.a) / h};
  stepSize = float(addSizeFont) / h;
  scoreRun = 0;
  runTime = 0;
  runUp = true;
  mesEffect = true;
}

void EffectUpScore::FixedUpdate() {
  if (!mesEffect || !myText) return;
  // The count never shows more than the score it counts to: it reaches it after timeEffect steps and
  // holds there while the text settles back.
  scoreRun += stepScore;
  Show(myText, stepScore >= 0 ? std::min(scoreRun, scoreNew) : std::max(scoreRun, scoreNew));
  if (runTime < timeHalfEffect) {
    runTime += 1;
    const float sign = runUp ? 1.0f : -1.0f;
    myText->color = Add(myText->color, stepColor, sign);
    myText->fontSize = float(RoundToInt(myText->fontSize + stepSize * sign));
  } else if (runUp) {
    runUp = false;
    runTime = 0;
  } else {
    mesEffect = false;
    Show(myText, scoreNew);
    myText->color = oldColor;
    myText->fontSize = oldSize;
  }
}

VT_REGISTER_COMPONENT(EffectUpScore)

}  // namespace vt
