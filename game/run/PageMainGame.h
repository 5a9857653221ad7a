// The in-run page: turns presses, drags and keys into the runner's four moves and the hoverboard
// (swipe detector, double tap, keys). On the main game page object; owned by its GameObject.
#pragma once

#include <string_view>

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"

namespace vt {

class HeroController;
class InputQueue;

class PageMainGame : public Behaviour<PageMainGame> {
  VT_COMPONENT(PageMainGame)
 public:
  // Swipe detector. Positions are screen pixels with y growing up the screen.
  Vec2 startPos{};
  bool firstSwipe = false;  // a press is waiting for its swipe
  int pressDown = 0;        // presses counted for the double tap
  float oldTimeTap = 0;
  std::string_view oldSwipe;  // "", "left", "right", "up" or "down"
  float minSwipeDistX = 50, minSwipeDistY = 50;
  float originSwipeDistX = 50, originSwipeDistY = 50;
  float doubleTapTime = 0.25f;

  static void Reflect(TypeBuilder<PageMainGame>& t) {
    t.field("originSwipeDistX", &PageMainGame::originSwipeDistX)
        .field("originSwipeDistY", &PageMainGame::originSwipeDistY)
        .field("doubleTapTime", &PageMainGame::doubleTapTime);
  }

  PageMainGame() = default;
  PageMainGame(const PageMainGame&) = default;

  // The page's full-screen touch area: press, release, and every frame the pointer is held.
  void InputButtonDown(Vec2 pointer);
  void InputButtonUp();
  void InputButtonStay(Vec2 pointer);
  // A double tap or Space. The hoverboard itself comes with the vehicles; until then nothing happens.
  virtual void UseHoverboard() {}

  // The runner the moves go to (the one in Modules::mainCharacter), or null.
  HeroController* Runner();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Swipe(std::string_view dir);
  void ReadPointer(const InputQueue& in);
  void ReadKeys(const InputQueue& in);

  const InputQueue* input_ = nullptr;  // the World's, kept from Awake; without one the page reads nothing
  GameObject* runnerObject_ = nullptr;
  int runnerId_ = 0;
  HeroController* runner_ = nullptr;

  // The World's game state, looked up on first use.
  Modules& modules() const { return session_(*this).modules; }
  SessionRef session_;
};

}  // namespace vt
