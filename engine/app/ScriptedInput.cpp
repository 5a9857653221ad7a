/*
 * Turns a text script of timed actions into input events and plays them into an InputQueue frame
 * by frame. ParseScript splits the text into actions and hands each frame part to ParseFrameSpec,
 * which accepts only labels already in the shared list that RegisterFrameLabel fills, so
 * registration has to come before parsing. Load takes the parsed actions. Feed then runs with each
 * frame's number, asks Resolve when every action is due and pushes those that match. Actions
 * counted from a label stay dormant until MarkLabel reports the frame on which it happened.
 */
#include "engine/app/ScriptedInput.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/input/InputQueue.h"
#include "engine/platform/Excerpt.h"

namespace vt {

namespace {
// Built on the first call, so a label can be registered even before this file's own globals would
// have been set up.
std::vector<std::string>& Labels() {
  static std::vector<std::string> l;
  return l;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A frame number in 0..kMaxFrame.
bool ParseFrame(std::string_view s, long& v) {
  if (s.empty()) return false;
  // from_chars stops at the first character it cannot use, so the end pointer is compared too:
  // "12x" is refused rather than read as 12.
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && v >= 0 && v <= kMaxFrame;
}

// A finite coordinate no further than `extent` beyond either edge of 0..extent.
bool ParseCoordinate(std::string_view s, float extent, float& v) {
  if (s.empty()) return false;
  // from_chars also reads "inf" and "nan", which is why the value is checked for being finite.
  // With an extent of 480 the accepted range is -480 to 960.
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v) && v >= -extent &&
         v <= 2 * extent;
}

struct KeyName {
  const char* name;
  Key key;
};
constexpr KeyName kKeys[] = {{"left", Key::Left}, {"right", Key::Right}, {"up", Key::Up},
                             {"down", Key::Down}, {"space", Key::Space}, {"escape", Key::Escape},
                             {"w", Key::W},       {"a", Key::A},         {"s", Key::S},
                             {"d", Key::D},       {"enter", Key::Enter}, {"back", Key::Back}};

// Events that are no key: the window's focus, the bot's switch.
struct EventName {
  const char* name;
  InputEventType type;
};
constexpr EventName kEvents[] = {{"focus-lost", InputEventType::FocusLost},
                                 {"autoplay-on", InputEventType::AutoplayOn},
                                 {"autoplay-off", InputEventType::AutoplayOff}};
}  // namespace

// A label registered twice is kept once, so messages that list the known labels name it a single
// time.
void RegisterFrameLabel(std::string label) {
  for (auto& l : Labels())
    if (l == label) return;
  Labels().push_back(std::move(label));
}

const std::vector<std::string>& FrameLabels() { return Labels(); }

std::string ScriptedActionList() {
  std::string list;
  // Only the first key goes without a separator; the events can start with one because the key
  // table is not empty. The pointer actions are written out by hand below and have to be kept in
  // step with kPointers in ParseScript.
  for (auto& k : kKeys) list.append(list.empty() ? "" : ", ").append(k.name);
  for (auto& e : kEvents) list.append(", ").append(e.name);
  return list + ", tap X Y, press X Y, move X Y, release X Y";
}

// Without a plus the whole text is an absolute frame. With one, "play+600" gives label "play" and
// offset 600, with spaces around either part ignored. The label is stored in `out` only once the
// offset has parsed too.
bool ParseFrameSpec(std::string_view text, FrameSpec& out, std::string& error) {
  text = Trim(text);
  out = {};
  size_t plus = text.find('+');
  const auto range = [] { return "a whole number from 0 to " + std::to_string(kMaxFrame); };
  if (plus == std::string_view::npos) {
    if (!ParseFrame(text, out.offset)) {
      error = "bad frame number " + Excerpt(text) + " (want " + range() + ", or LABEL+N)";
      return false;
    }
    return true;
  }
  std::string label(Trim(text.substr(0, plus)));
  bool known = false;
  for (auto& l : Labels()) known = known || l == label;
  if (!known) {
    error = "unknown frame label " + Excerpt(label);
    if (!Labels().empty()) {
      error += " (known:";
      for (auto& l : Labels()) error += " " + l;
      error += ")";
    }
    return false;
  }
  if (!ParseFrame(Trim(text.substr(plus + 1)), out.offset)) {
    error = "bad frame offset in " + Excerpt(text) + " (want " + range() + ")";
    return false;
  }
  out.label = std::move(label);
  return true;
}

// Empty text gives an empty list and succeeds. On failure `out` still holds the actions read
// before the bad one, so callers must go by the result.
bool ParseScript(std::string_view text, std::vector<ScriptedAction>& out, std::string& error) {
  out.clear();
  while (!text.empty()) {
    size_t comma = text.find(',');
    std::string_view item = Trim(text.substr(0, comma));
    // A comma that ends the text leaves nothing for another round and is accepted, while a leading
    // or doubled comma gives an empty item and an error.
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    if (item.empty()) {
      error = "empty action in --input";
      return false;
    }
    size_t colon = item.find(':');
    if (colon == std::string_view::npos) {
      error = "action " + Excerpt(item) + " needs FRAME:ACTION";
      return false;
    }
    ScriptedAction a;
    if (!ParseFrameSpec(item.substr(0, colon), a.frame, error)) return false;
    std::string_view act = Trim(item.substr(colon + 1));
    std::vector<std::string_view> words;
    while (!act.empty()) {
      size_t sp = act.find(' ');
      std::string_view w = act.substr(0, sp);
      if (!w.empty()) words.push_back(w);
      // Trimming the rest lets several spaces in a row separate two words.
      act = sp == std::string_view::npos ? std::string_view{} : Trim(act.substr(sp + 1));
    }
    if (words.empty()) {
      error = "missing action after " + Excerpt(std::string(item.substr(0, colon + 1)));
      return false;
    }
    std::string_view verb = words[0];
    bool found = false;
    // Keys and events take no arguments, so "left 3" matches neither table and ends as an unknown
    // action. A pointer word with bad arguments gets its own message instead.
    for (auto& k : kKeys)
      if (verb == k.name && words.size() == 1) {
        a.kind = ScriptedKind::Key;
        a.key = k.key;
        found = true;
      }
    for (auto& ev : kEvents)
      if (verb == ev.name && words.size() == 1) {
        a.kind = ScriptedKind::Event;
        a.event = ev.type;
        found = true;
      }
    struct Pointer {
      const char* name;
      ScriptedKind kind;
    };
    constexpr Pointer kPointers[] = {{"tap", ScriptedKind::Tap},
                                     {"press", ScriptedKind::Press},
                                     {"move", ScriptedKind::Move},
                                     {"release", ScriptedKind::Release}};
    for (auto& p : kPointers) {
      if (verb != p.name) continue;
      if (words.size() != 3 || !ParseCoordinate(words[1], kReferenceWidth, a.x) ||
          !ParseCoordinate(words[2], kReferenceHeight, a.y)) {
        error =
            Excerpt(item) + ": " + p.name + " needs X Y, each at most one frame (480 x 800) off the screen";
        return false;
      }
      a.kind = p.kind;
      found = true;
    }
    if (!found) {
      error = "unknown action " + Excerpt(Trim(item.substr(colon + 1))) +
              " (actions: " + ScriptedActionList() + ")";
      return false;
    }
    out.push_back(a);
  }
  return true;
}

void ScriptedInput::Load(std::vector<ScriptedAction> actions) {
  actions_ = std::move(actions);
  done_.assign(actions_.size(), false);
  // An action adds at most one key and Feed empties the list each time, so this room is enough and
  // Feed never has to grow it.
  pendingRelease_.reserve(actions_.size());
}

void ScriptedInput::MarkLabel(std::string_view label, long frame) {
  for (auto& m : marks_)
    if (m.label == label) return;  // the first time counts
  marks_.push_back({std::string(label), frame});
}

// If "play" was marked on frame 90, "play+600" resolves to 690. The -1 for an unmarked label
// matches no real frame, which keeps such actions waiting in Feed.
long ScriptedInput::Resolve(const FrameSpec& spec) const {
  if (spec.label.empty()) return spec.offset;
  for (auto& m : marks_)
    if (m.label == spec.label) return m.frame + spec.offset;
  return -1;
}

// An action plays only when its frame equals `frame` exactly, so no frame number may be skipped,
// and a label must be marked before the Feed call of the first frame counted from it. Actions due
// together go out in script order.
void ScriptedInput::Feed(long frame, InputQueue& q) {
  // Releases go first, so a key scripted on two frames running gets its KeyUp before the next
  // KeyDown.
  for (Key k : pendingRelease_) q.Push({InputEventType::KeyUp, k});
  pendingRelease_.clear();
  // On a screen 960 wide sx is 2, so a scripted x of 240 lands at 480. The divisors are the same
  // reference size that ParseScript checks coordinates against.
  float sx = float(q.screenWidth()) / 480.0f, sy = float(q.screenHeight()) / 800.0f;
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (done_[i] || Resolve(actions_[i].frame) != frame) continue;
    done_[i] = true;
    const ScriptedAction& a = actions_[i];
    InputEvent e;
    e.x = a.x * sx;
    e.y = a.y * sy;
    switch (a.kind) {
      case ScriptedKind::Key:
        q.Push({InputEventType::KeyDown, a.key});
        // The key stays down until the next Feed call, whereas a tap goes down and up within one
        // frame.
        pendingRelease_.push_back(a.key);
        break;
      case ScriptedKind::Tap:
        e.type = InputEventType::PointerDown;
        q.Push(e);
        e.type = InputEventType::PointerUp;
        q.Push(e);
        break;
      case ScriptedKind::Press: e.type = InputEventType::PointerDown; q.Push(e); break;
      case ScriptedKind::Move: e.type = InputEventType::PointerMove; q.Push(e); break;
      case ScriptedKind::Release: e.type = InputEventType::PointerUp; q.Push(e); break;
      case ScriptedKind::Event: q.Push({a.event}); break;
    }
  }
}

// A key still held counts as unfinished, so the run lasts until its KeyUp has been pushed. An
// empty script is finished at once.
bool ScriptedInput::finished() const {
  if (!pendingRelease_.empty()) return false;
  for (bool d : done_)
    if (!d) return false;
  return true;
}

}  // namespace vt
