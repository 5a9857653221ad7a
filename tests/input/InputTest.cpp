// SDL events become one stream of keys and pointer events.
#include <gtest/gtest.h>

#include "engine/input/SdlInput.h"

namespace vt {
namespace {

// Builds SDL events by hand, passes them through SdlInput::Handle and checks what the InputQueue
// then holds. KeyEv, Mouse and Axis zero the event and fill in the fields of one event kind. Each
// test opens a frame with BeginFrame before its first event, since KeyDown and KeyUp are asked
// about the current frame.
SDL_Event KeyEv(Uint32 type, SDL_Keycode k, int repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = k;
  e.key.repeat = Uint8(repeat);
  return e;
}

SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

SDL_Event Axis(int axis, int value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = Uint8(axis);
  e.caxis.value = Sint16(value);
  return e;
}

TEST(InputTest, KeysMapToGameKeysAndRepeatsAreDropped) {
  SdlInput in;
  InputQueue q;
  q.BeginFrame();
  in.Handle(KeyEv(SDL_KEYDOWN, SDLK_a), q);
  in.Handle(KeyEv(SDL_KEYDOWN, SDLK_a, 1), q);
  in.Handle(KeyEv(SDL_KEYDOWN, SDLK_SPACE), q);
  // Q maps to no game key, so Handle returns false and queues nothing. With the repeated A dropped
  // too, five calls' worth of input is not expected below, just A and Space.
  EXPECT_FALSE(in.Handle(KeyEv(SDL_KEYDOWN, SDLK_q), q));
  EXPECT_EQ(q.events().size(), 2u);
  EXPECT_TRUE(q.KeyDown(Key::A));
  EXPECT_TRUE(q.KeyDown(Key::Space));
  // A new frame clears the press edge but not the held state: no release of A has arrived.
  q.BeginFrame();
  EXPECT_TRUE(q.KeyHeld(Key::A));
  EXPECT_FALSE(q.KeyDown(Key::A));
}

TEST(InputTest, MouseDragIsAPointerAndMotionWithoutAPressIsIgnored) {
  SdlInput in;
  InputQueue q;
  q.BeginFrame();
  EXPECT_FALSE(in.Handle(Mouse(SDL_MOUSEMOTION, 5, 5), q));
  in.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200), q);
  in.Handle(Mouse(SDL_MOUSEMOTION, 40, 210), q);
  EXPECT_TRUE(q.pointerHeld());
  in.Handle(Mouse(SDL_MOUSEBUTTONUP, 30, 212), q);
  ASSERT_EQ(q.events().size(), 3u);
  EXPECT_EQ(q.events()[1].type, InputEventType::PointerMove);
  EXPECT_EQ(q.events()[2].x, 30);
  EXPECT_FALSE(q.pointerHeld());
}

TEST(InputTest, StickActsAsADpadWithOnePressPerPush) {
  SdlInput in;
  InputQueue q;
  q.BeginFrame();
  in.Handle(Axis(SDL_CONTROLLER_AXIS_LEFTX, -30000), q);
  in.Handle(Axis(SDL_CONTROLLER_AXIS_LEFTX, -25000), q);  // still pushed: nothing new
  // A release or a second press at any of these three readings would raise the count above 1.
  in.Handle(Axis(SDL_CONTROLLER_AXIS_LEFTX, -12000), q);  // between thresholds: held
  EXPECT_EQ(q.events().size(), 1u);
  EXPECT_TRUE(q.KeyDown(Key::Left));
  in.Handle(Axis(SDL_CONTROLLER_AXIS_LEFTX, 0), q);
  EXPECT_TRUE(q.KeyUp(Key::Left));
  // SDL's Y axis is negative towards the top, so -32000 is up.
  in.Handle(Axis(SDL_CONTROLLER_AXIS_LEFTY, -32000), q);  // stick up
  EXPECT_TRUE(q.KeyDown(Key::Up));
  EXPECT_TRUE(q.events().back().fromController);
}

}  // namespace
}  // namespace vt
