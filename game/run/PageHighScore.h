// The new-high-score page: the best score, the runner walking into view, and a tap (or Escape) that
// goes on to the after-run chain. On containHighScore's "MainCamera" child; owned by it.
#pragma once

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"

namespace vt {

class InputQueue;
class UiText;

class PageHighScore : public Behaviour<PageHighScore> {
  VT_COMPONENT(PageHighScore)
 public:
  UiText* textHighScore = nullptr;
  UiText* textTitleHighScore = nullptr;
  UiText* textTapToContinue = nullptr;
  Vec3 pointBeginHero{}, pointShowHero{}, angleBeginHero{}, scaleHero{1, 1, 1};
  float speedMove = 3;
  GameObject* myHero = nullptr;

  static void Reflect(TypeBuilder<PageHighScore>& t) {
    t.field("pointBeginHero", &PageHighScore::pointBeginHero)
        .field("pointShowHero", &PageHighScore::pointShowHero)
        .field("angleBeginHero", &PageHighScore::angleBeginHero)
        .field("scaleHero", &PageHighScore::scaleHero)
        .field("speedMove", &PageHighScore::speedMove)
        .method("TapToContinue", &PageHighScore::TapToContinue);
  }

  void CallStart();
  void TapToContinue();

  void Awake() override;
  void Update() override;

 private:
  Modules& modules() const { return session_(*this).modules; }
  SessionRef session_;
  const InputQueue* input_ = nullptr;
};

}  // namespace vt
