#include "game/run/PageMainGame.h"

#include <cmath>

#include "engine/input/InputQueue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"

namespace vt {

namespace {
constexpr std::string_view kLeft = "left", kRight = "right", kUp = "up", kDown = "down";
}

void PageMainGame::Awake() {
  input_ = world().Find<InputQueue>();
  Modules& m = modules();
  m.pageMainGame = this;
  // The player's sensitivity moves both swipe thresholds off the page's own.
  float d = float(m.SwipeOffset());
  minSwipeDistY = originSwipeDistY + d;
  minSwipeDistX = originSwipeDistX + d;
}

void PageMainGame::OnDestroy() {
  if (modules().pageMainGame == this) modules().pageMainGame = nullptr;
}

HeroController* PageMainGame::Runner() {
  // Resolved again only when the runner object changes; the id tells a new object that happens
  // to take a freed one's address.
  GameObject* now = modules().mainCharacter;
  if (now != runnerObject_ || (now && now->instanceId() != runnerId_)) {
    runnerObject_ = now;
    runnerId_ = now ? now->instanceId() : 0;
    runner_ = now ? now->GetComponent<HeroController>() : nullptr;
  }
  return runnerObject_ && !runnerObject_->destroyed() ? runner_ : nullptr;
}

void PageMainGame::InputButtonDown(Vec2 pointer) {
  float now = float(world().clock().time);
  pressDown += 1;
  if (pressDown == 1) {
    oldTimeTap = now;
  } else {
    if (now - oldTimeTap <= doubleTapTime) UseHoverboard();
    pressDown = 0;
  }
  startPos = pointer;
  firstSwipe = true;
}

void PageMainGame::InputButtonUp() {
  firstSwipe = false;
  oldSwipe = {};
}

void PageMainGame::InputButtonStay(Vec2 pointer) {
  if (!firstSwipe) return;
  Vec2 ref = modules().KTCScenes;
  // Without an input queue the screen is the reference one.
  float screenW = input_ ? float(input_->screenWidth()) : ref.x;
  float screenH = input_ ? float(input_->screenHeight()) : ref.y;
  float offX = pointer.x - startPos.x, offY = pointer.y - startPos.y;
  float dx = std::fabs(offX), dy = std::fabs(offY);
  std::string_view dir;
  if (dx > dy) {
    if (dx > minSwipeDistX * screenW / ref.x) dir = offX > 0 ? kRight : (offX < 0 ? kLeft : "");
  } else if (dy > minSwipeDistY * screenH / ref.y) {
    dir = offY > 0 ? kUp : (offY < 0 ? kDown : "");
  }
  if (!dir.empty()) Swipe(dir);
}

void PageMainGame::Swipe(std::string_view dir) {
  bool checkMoreMove = oldSwipe.empty();
  if (HeroController* hero = Runner()) {
    if (dir == kRight)
      hero->MoveRight(checkMoreMove);
    else if (dir == kLeft)
      hero->MoveLeft(checkMoreMove);
    else if (dir == kUp)
      hero->MoveUp(checkMoreMove);
    else
      hero->MoveDown(checkMoreMove);
  }
  oldSwipe = dir;
  firstSwipe = false;
  pressDown = 0;  // a swipe cancels a pending double tap
}

void PageMainGame::ReadPointer(const InputQueue& in) {
  float h = float(in.screenHeight());
  auto toPage = [h](float x, float y) { return Vec2{x, h - y}; };  // window y grows down
  bool stayed = false;
  for (const InputEvent& e : in.events()) {
    switch (e.type) {
      case InputEventType::PointerDown:
        InputButtonDown(toPage(e.x, e.y));
        stayed = false;
        break;
      case InputEventType::PointerMove:
        InputButtonStay(toPage(e.x, e.y));
        stayed = true;
        break;
      case InputEventType::PointerUp:
        // The drag up to the release point counts before the finger leaves.
        InputButtonStay(toPage(e.x, e.y));
        InputButtonUp();
        stayed = true;
        break;
      default:
        break;
    }
  }
  if (!stayed && in.pointerHeld()) InputButtonStay(toPage(in.pointerX(), in.pointerY()));
}

void PageMainGame::ReadKeys(const InputQueue& in) {
  HeroController* hero = Runner();
  // Only the first match acts. Escape belongs to the pause and settings pages, which read it
  // themselves; it still takes the frame's key so a move never rides along with it.
  if (in.KeyDown(Key::Escape)) return;
  if (in.KeyDown(Key::Up) || in.KeyDown(Key::W)) {
    if (hero) hero->MoveUp(true);
  } else if (in.KeyDown(Key::Down) || in.KeyDown(Key::S)) {
    if (hero) hero->MoveDown(true);
  } else if (in.KeyDown(Key::Left) || in.KeyDown(Key::A)) {
    if (hero) hero->MoveLeft(true);
  } else if (in.KeyDown(Key::Right) || in.KeyDown(Key::D)) {
    if (hero) hero->MoveRight(true);
  } else if (in.KeyDown(Key::Space)) {
    UseHoverboard();
  }
}

void PageMainGame::Update() {
  // While the clock is frozen (pause, resume count) nothing the player does moves the runner.
  if (world().clock().timeScale == 0) {
    firstSwipe = false;
    oldSwipe = {};
    return;
  }
  if (!input_) return;
  ReadPointer(*input_);
  ReadKeys(*input_);
}

VT_REGISTER_COMPONENT(PageMainGame)

}  // namespace vt
