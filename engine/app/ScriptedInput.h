// Scripted input for tests and demos: "--input 30:left,45:tap 240 400". Each action is played
// into the InputQueue at the start of its frame, as the window would deliver a real one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/scene/FrameMoments.h"

namespace vt {

class InputQueue;

// Frame numbers and offsets past this are refused: over nineteen days of play at 60 frames a
// second, and far enough below the range of long that a label's frame plus an offset cannot overflow.
constexpr long kMaxFrame = 100'000'000;

// Pointer actions may start or end off the 480 x 800 reference frame (a swipe that leaves the
// screen), but no further than one frame's size beyond any edge.
constexpr float kReferenceWidth = 480, kReferenceHeight = 800;

// A frame number, absolute ("120") or counted from a moment the game marks ("play+600").
struct FrameSpec {
  std::string label;  // empty: absolute
  long offset = 0;
  bool operator==(const FrameSpec&) const = default;
};

enum class ScriptedKind { Key, Tap, Press, Move, Release, Event };

struct ScriptedAction {
  FrameSpec frame;
  ScriptedKind kind = ScriptedKind::Key;
  Key key = Key::None;
  InputEventType event = InputEventType::FocusLost;  // for Event: a focus loss or the bot's switch
  float x = 0, y = 0;  // reference coordinates (480 x 800)
};

// Labels that frame numbers may count from; the game adds them ("play") before parsing.
void RegisterFrameLabel(std::string label);
const std::vector<std::string>& FrameLabels();

// The action words ParseScript accepts, in the order the help lists them.
std::string ScriptedActionList();

// "120" or "play+600", each number at most kMaxFrame; false with a message on anything else.
bool ParseFrameSpec(std::string_view text, FrameSpec& out, std::string& error);
bool ParseScript(std::string_view text, std::vector<ScriptedAction>& out, std::string& error);

// Set as its World's FrameMoments, it hears the game's moments, so "play+N" actions and --frames
// become due.
class ScriptedInput final : public FrameMoments {
 public:
  void Load(std::vector<ScriptedAction> actions);
  // The game says that `label` happened on `frame`; actions counted from it become due.
  void MarkLabel(std::string_view label, long frame) override;
  // The frame number of a spec, or -1 while its label has not happened.
  long Resolve(const FrameSpec& spec) const;
  // Pushes the actions due on this frame. Reference coordinates are mapped to the screen.
  void Feed(long frame, InputQueue& queue);
  bool finished() const;

 private:
  struct Mark {
    std::string label;
    long frame;
  };
  std::vector<ScriptedAction> actions_;
  std::vector<Mark> marks_;
  std::vector<Key> pendingRelease_;  // keys pressed last frame, released on this one
  std::vector<bool> done_;
};

}  // namespace vt
