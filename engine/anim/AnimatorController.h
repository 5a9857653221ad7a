// The states, parameters and transitions an Animator runs: plain data that content describes in JSON.
// Shared read-only between the Animators that use it; a ClipLibrary or the caller owns it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

struct AnimatorController {
  enum class ParamType { Trigger, Bool, Float };
  struct Parameter {
    std::string name;
    ParamType type = ParamType::Trigger;
    float defaultValue = 0;  // bools: 0 or 1
    uint32_t hash = 0;
  };
  // Calls `method` by name on the components of the Animator's object when the state's
  // normalised time passes `time` (0..1), once per pass.
  struct Event {
    float time = 0;
    std::string method;
  };
  struct State {
    std::string name;
    std::string clip;             // clip in the library; empty: the state's own name
    std::optional<float> length;  // seconds; unset: the clip's length, or 1 s without a clip
    std::optional<bool> loop;     // unset: the clip's flag, or false without a clip
    float speed = 1;
    std::vector<Event> events;
    uint32_t hash = 0;
  };
  enum class Test { Trigger, IsTrue, IsFalse, Greater, Less };
  struct Condition {
    std::string param;
    Test test = Test::Trigger;
    float threshold = 0;
    int paramIndex = -1;
  };
  struct Transition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<Condition> conditions;  // all must hold
    float exitTime = -1;                // normalised time of the source state; < 0: none
    float duration = 0;                 // cross-fade, seconds
    float offset = 0;                   // normalised start time in the destination
    bool toSelf = false;                // an any-state transition may restart its own destination
    int fromIndex = -1;
    int toIndex = -1;
  };

  std::string name;
  std::string defaultState;  // empty: the first state
  std::vector<Parameter> parameters;
  std::vector<State> states;
  std::vector<Transition> transitions;

  // Filled by Finalize: indices, hashes and each state's outgoing transitions in file order.
  int defaultIndex = -1;
  std::vector<int> anyTransitions;
  std::vector<std::vector<int>> stateTransitions;
  bool finalized = false;

  // Checks names and values and resolves them to indices; false with the reason in *error.
  bool Finalize(std::string* error = nullptr);
  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;

  // 32-bit FNV-1a of a name; lookups compare hashes first, so a name costs no allocation.
  static constexpr uint32_t Hash(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ uint8_t(c)) * 16777619u;
    return h;
  }

  // {"name": "door", "default": "Closed",
  //  "parameters": [{"name": "TriOpen", "type": "trigger"}, {"name": "Big", "type": "bool", "default": true},
  //                 {"name": "Speed", "type": "float", "default": 0}],
  //  "states": [{"name": "Closed", "clip": "closed", "length": 1, "loop": true, "speed": 1,
  //              "events": [{"time": 0.5, "method": "Knock"}]}, ...],
  //  "transitions": [{"from": "Closed", "to": "Open", "conditions": [{"param": "TriOpen"},
  //                   {"param": "Big", "equals": true}, {"param": "Speed", "greater": 0.5}],
  //                   "exitTime": 0.9, "duration": 0.25, "offset": 0}, {"from": "*", ...}]}
  // "from": "*" (or no "from") is any state. On failure returns nothing and says why in *error.
  static std::optional<AnimatorController> FromJson(std::string_view text, std::string* error = nullptr);
};

}  // namespace vt
