/*
 * Turns JSON text into a controller in two stages. The parse functions copy each JSON object into
 * plain structs, checking JSON types and unknown keys but leaving every reference between objects
 * as a name. Finalize then checks the parts against each other and resolves those names to
 * positions in the state and parameter lists. FromJson runs both stages, while a controller filled
 * in by code needs only Finalize, which is why some value checks appear in both places. The first
 * problem found ends the work with its reason in the error text.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/JsonRead.h"

namespace vt {

namespace {

using Json = animjson::Json;
using animjson::Fail;
using animjson::FiniteNumber;

// An absent key counts as success and leaves `out` as it was; only a value of another type fails.
// Callers that require the text therefore also test for empty: a parameter without "name" passes
// here and is stopped by par.name.empty().
bool Text(const Json& obj, const char* key, std::string& out) {
  if (!obj.contains(key)) return true;
  // The contains test has to come first, because operator[] on a const Json is undefined for a
  // missing key.
  if (!obj[key].is_string()) return false;
  out = obj[key].get<std::string>();
  return true;
}

// Refuses misspelled keys. Optional keys are looked up with contains, so "lenght" in a state would
// otherwise count as no length at all. `obj` must already be known to be an object, since other
// JSON iterators have no key().
bool CheckKeys(const Json& obj, std::initializer_list<const char*> allowed, const std::string& where,
               std::string* error) {
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || it.key() == a;
    if (!ok) return Fail(error, where + ": unknown key " + it.key());
  }
  return true;
}

// Reads the name before checking the keys so that later messages can say which parameter is wrong.
// The type is required: without it `type` stays empty and ends in the last branch. The parameter
// is appended only once all of it is valid.
bool ParseParameter(const Json& p, AnimatorController& c, std::string* error) {
  if (!p.is_object()) return Fail(error, "a parameter must be an object");
  AnimatorController::Parameter par;
  std::string type;
  if (!Text(p, "name", par.name) || par.name.empty()) return Fail(error, "a parameter needs a name");
  std::string where = "parameter " + par.name;
  if (!CheckKeys(p, {"name", "type", "default"}, where, error)) return false;
  if (!Text(p, "type", type)) return Fail(error, where + ": type must be a text");
  if (type == "trigger") {
    par.type = AnimatorController::ParamType::Trigger;
  } else if (type == "bool") {
    par.type = AnimatorController::ParamType::Bool;
  } else if (type == "float") {
    par.type = AnimatorController::ParamType::Float;
  } else {
    return Fail(error, where + ": type must be trigger, bool or float");
  }
  if (p.contains("default")) {
    const Json& d = p["default"];
    bool ok = false;
    // Every default is kept as a float, so true becomes 1 and false becomes 0. A bool takes only
    // true or false, not the number 1, and a trigger matches neither branch, so any default on it
    // is refused.
    if (par.type == AnimatorController::ParamType::Bool && d.is_boolean()) {
      par.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
      ok = true;
    } else if (par.type == AnimatorController::ParamType::Float) {
      ok = FiniteNumber(d, par.defaultValue);
    }
    if (!ok) return Fail(error, where + ": default does not fit its type");
  }
  c.parameters.push_back(std::move(par));
  return true;
}

// Length and loop stay unset when their keys are absent, which is different from 0 or false: unset
// lets the clip decide.
bool ParseState(const Json& s, AnimatorController& c, std::string* error) {
  if (!s.is_object()) return Fail(error, "a state must be an object");
  AnimatorController::State st;
  if (!Text(s, "name", st.name) || st.name.empty()) return Fail(error, "a state needs a name");
  std::string where = "state " + st.name;
  if (!CheckKeys(s, {"name", "clip", "length", "loop", "speed", "events"}, where, error)) return false;
  if (!Text(s, "clip", st.clip)) return Fail(error, where + ": clip must be a text");
  if (s.contains("length")) {
    float len = 0;
    if (!FiniteNumber(s["length"], len) || len <= 0) return Fail(error, where + ": length must be seconds above 0");
    st.length = len;
  }
  if (s.contains("loop")) {
    if (!s["loop"].is_boolean()) return Fail(error, where + ": loop must be true or false");
    st.loop = s["loop"].get<bool>();
  }
  if (s.contains("speed") && !FiniteNumber(s["speed"], st.speed))
    return Fail(error, where + ": speed must be a number");
  if (s.contains("events")) {
    const Json& ev = s["events"];
    if (!ev.is_array()) return Fail(error, where + ": events must be a list");
    // Only JSON types are settled here. A missing method leaves the text empty, and that, like a
    // time outside 0..1, is refused later by Finalize.
    for (const Json& e : ev) {
      AnimatorController::Event event;
      if (!e.is_object() || !e.contains("time") || !FiniteNumber(e["time"], event.time) ||
          !Text(e, "method", event.method))
        return Fail(error, where + ": an event needs a time and a method name");
      st.events.push_back(std::move(event));
    }
  }
  c.states.push_back(std::move(st));
  return true;
}

bool ParseCondition(const Json& j, AnimatorController::Condition& cond, const std::string& where,
                    std::string* error) {
  if (!j.is_object() || !Text(j, "param", cond.param) || cond.param.empty())
    return Fail(error, where + ": a condition needs a param");
  std::string at = where + ": condition on " + cond.param;
  if (!CheckKeys(j, {"param", "equals", "greater", "less"}, at, error)) return false;
  // At most one test per condition: "greater": 0.5 together with "less": 2 counts 2 and is
  // refused. A range is written as two conditions on the same parameter, as all conditions of a
  // transition must hold.
  int tests = int(j.contains("equals")) + int(j.contains("greater")) + int(j.contains("less"));
  if (tests > 1) return Fail(error, at + " has more than one test");
  if (j.contains("equals")) {
    if (!j["equals"].is_boolean()) return Fail(error, at + ": equals must be true or false");
    cond.test =
        j["equals"].get<bool>() ? AnimatorController::Test::IsTrue : AnimatorController::Test::IsFalse;
  } else if (j.contains("greater") || j.contains("less")) {
    // One of the two keys is present and the count above rules out both, so the absence of
    // "greater" means "less".
    bool greater = j.contains("greater");
    if (!FiniteNumber(j[greater ? "greater" : "less"], cond.threshold)) return Fail(error, at + ": needs a number");
    cond.test = greater ? AnimatorController::Test::Greater : AnimatorController::Test::Less;
  } else {
    cond.test = AnimatorController::Test::Trigger;  // decided against the parameter's type in Finalize
  }
  return true;
}

bool ParseTransition(const Json& t, AnimatorController& c, std::string* error) {
  if (!t.is_object()) return Fail(error, "a transition must be an object");
  AnimatorController::Transition tr;
  if (!Text(t, "from", tr.from)) return Fail(error, "a transition's from must be a state name or \"*\"");
  // "*" and a missing "from" both end as an empty name, which Finalize turns into fromIndex -1,
  // the mark for any state.
  if (tr.from == "*") tr.from.clear();
  if (!Text(t, "to", tr.to) || tr.to.empty()) return Fail(error, "a transition needs a destination (to)");
  std::string where = "transition " + (tr.from.empty() ? std::string("*") : tr.from) + " -> " + tr.to;
  if (!CheckKeys(t, {"from", "to", "conditions", "exitTime", "duration", "offset", "toSelf"}, where, error))
    return false;
  if (t.contains("conditions")) {
    if (!t["conditions"].is_array()) return Fail(error, where + ": conditions must be a list");
    for (const Json& cj : t["conditions"]) {
      AnimatorController::Condition cond;
      if (!ParseCondition(cj, cond, where, error)) return false;
      tr.conditions.push_back(std::move(cond));
    }
  }
  // An absent key keeps the default of -1, which means no exit time. A written negative is refused
  // so that content cannot produce that mark by accident.
  if (t.contains("exitTime") && (!FiniteNumber(t["exitTime"], tr.exitTime) || tr.exitTime < 0))
    return Fail(error, where + ": exitTime must be a normalised time of 0 or more");
  if (t.contains("duration") && (!FiniteNumber(t["duration"], tr.duration) || tr.duration < 0))
    return Fail(error, where + ": duration must be seconds of 0 or more");
  if (t.contains("offset") && (!FiniteNumber(t["offset"], tr.offset) || tr.offset < 0))
    return Fail(error, where + ": offset must be a normalised time of 0 or more");
  if (t.contains("toSelf")) {
    if (!t["toSelf"].is_boolean()) return Fail(error, where + ": toSelf must be true or false");
    tr.toSelf = t["toSelf"].get<bool>();
  }
  c.transitions.push_back(std::move(tr));
  return true;
}

bool Parse(const Json& j, AnimatorController& c, std::string* error) {
  if (!j.is_object()) return Fail(error, "a controller must be a JSON object");
  if (!CheckKeys(j, {"name", "default", "parameters", "states", "transitions"}, "controller", error))
    return false;
  if (!Text(j, "name", c.name)) return Fail(error, "controller name must be a text");
  if (!Text(j, "default", c.defaultState)) return Fail(error, "default must be a state name");
  // Checked before the loops because a range-for over other JSON values also runs: null gives no
  // elements and an object gives its values, so "states": null would pass as an empty list.
  for (const char* list : {"parameters", "states", "transitions"})
    if (j.contains(list) && !j[list].is_array()) return Fail(error, std::string(list) + " must be a list");
  if (j.contains("parameters"))
    for (const Json& p : j["parameters"])
      if (!ParseParameter(p, c, error)) return false;
  if (j.contains("states"))
    for (const Json& s : j["states"])
      if (!ParseState(s, c, error)) return false;
  if (j.contains("transitions"))
    for (const Json& t : j["transitions"])
      if (!ParseTransition(t, c, error)) return false;
  return true;
}

}  // namespace

// Compares the hash first and then the name, since two names can share a hash. It relies on the
// hashes Finalize stores, so a state added or renamed later is not reliably found until Finalize
// runs again. Returns -1 when nothing matches.
int AnimatorController::FindState(std::string_view n) const {
  uint32_t h = Hash(n);
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].hash == h && states[i].name == n) return int(i);
  return -1;
}

// Works like FindState, with the same need for stored hashes and the same -1.
int AnimatorController::FindParameter(std::string_view n) const {
  uint32_t h = Hash(n);
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].hash == h && parameters[i].name == n) return int(i);
  return -1;
}

// The order matters: state and parameter hashes are stored first, because the default state and
// the transitions are then resolved through FindState and FindParameter. It can run again after a
// change; `finalized` drops to false at the start and returns only when every check has passed.
bool AnimatorController::Finalize(std::string* error) {
  finalized = false;
  std::string who = name.empty() ? std::string("controller") : "controller " + name;
  for (size_t i = 0; i < states.size(); ++i) {
    State& s = states[i];
    if (s.name.empty()) return Fail(error, who + ": a state has no name");
    if (!std::isfinite(s.speed))
      return Fail(error, who + ": state " + s.name + " has a speed that is not a number");
    if (s.length && !(*s.length > 0 && std::isfinite(*s.length)))
      return Fail(error, who + ": state " + s.name + " needs a length above 0");
    for (const Event& e : s.events) {
      if (e.method.empty()) return Fail(error, who + ": state " + s.name + " has an event without a method");
      // Written as a negated range so that NaN fails too: both comparisons are false for it,
      // whereas testing time < 0 || time > 1 would let it through. The length check above works
      // the same way.
      if (!(e.time >= 0 && e.time <= 1))
        return Fail(error, who + ": state " + s.name + " has an event outside the normalised times 0..1");
    }
    s.hash = Hash(s.name);
    // Looking only at earlier states compares each pair once. Duplicates cannot be allowed because
    // FindState returns the first match, leaving the second out of reach by name.
    for (size_t k = 0; k < i; ++k)
      if (states[k].name == s.name) return Fail(error, who + ": two states are named " + s.name);
  }
  for (size_t i = 0; i < parameters.size(); ++i) {
    Parameter& p = parameters[i];
    if (p.name.empty()) return Fail(error, who + ": a parameter has no name");
    p.hash = Hash(p.name);
    for (size_t k = 0; k < i; ++k)
      if (parameters[k].name == p.name) return Fail(error, who + ": two parameters are named " + p.name);
  }
  // Without a named default the first state, index 0, is used. With no states either it becomes
  // -1, which is accepted; only a named default that is not found is an error.
  defaultIndex = defaultState.empty() ? (states.empty() ? -1 : 0) : FindState(defaultState);
  if (!defaultState.empty() && defaultIndex < 0)
    return Fail(error, who + ": the default state " + defaultState + " does not exist");

  // Emptied so that a second run does not list transitions twice. Each state gets its own list,
  // even if empty, so any resolved fromIndex is a valid position. Transitions are added in
  // ascending index, which keeps file order within each list.
  anyTransitions.clear();
  stateTransitions.assign(states.size(), {});
  for (size_t i = 0; i < transitions.size(); ++i) {
    Transition& t = transitions[i];
    std::string where = who + ": transition " + (t.from.empty() ? std::string("*") : t.from) + " -> " + t.to;
    t.fromIndex = t.from.empty() ? -1 : FindState(t.from);
    // -1 stands both for any state and for a name not found, so the name itself has to tell them
    // apart.
    if (!t.from.empty() && t.fromIndex < 0) return Fail(error, where + ": no state " + t.from);
    t.toIndex = FindState(t.to);
    if (t.toIndex < 0) return Fail(error, where + ": no state " + t.to);
    if (!(t.duration >= 0 && std::isfinite(t.duration)) || !(t.offset >= 0 && std::isfinite(t.offset)))
      return Fail(error, where + ": duration and offset must be 0 or more");
    if (t.conditions.empty() && t.exitTime < 0)
      return Fail(error, where + ": needs a condition or an exit time, or it would fire every frame");
    for (Condition& c : t.conditions) {
      c.paramIndex = FindParameter(c.param);
      if (c.paramIndex < 0) return Fail(error, where + ": no parameter " + c.param);
      ParamType type = parameters[size_t(c.paramIndex)].type;
      bool floatTest = c.test == Test::Greater || c.test == Test::Less;
      // The type check below would not object to a bool with Test::Trigger, so this rewrite is
      // what keeps that pair from remaining. {"param": "Big"} on a bool becomes IsTrue, while the
      // same bare form on a float stays Trigger and is refused for lacking greater or less.
      if (type == ParamType::Bool && c.test == Test::Trigger)
        c.test = Test::IsTrue;  // a bare bool means true
      if ((type == ParamType::Trigger && c.test != Test::Trigger) || (type == ParamType::Bool && floatTest) ||
          (type == ParamType::Float && !floatTest))
        return Fail(error, where + ": the test on " + c.param + " does not fit its type");
    }
    (t.fromIndex < 0 ? anyTransitions : stateTransitions[size_t(t.fromIndex)]).push_back(int(i));
  }
  finalized = true;
  return true;
}

std::optional<AnimatorController> AnimatorController::FromJson(std::string_view text, std::string* error) {
  Json j;
  ContentError bad;
  if (!ContentReader::Parse(text, j, bad)) {
    Fail(error, "controller: " + bad.what);
    return std::nullopt;
  }
  AnimatorController c;
  // The JSON library reports wrong types and access by throwing; the catch turns that into the
  // same empty result and error text as a failed check.
  try {
    if (!Parse(j, c, error) || !c.Finalize(error)) return std::nullopt;
  } catch (const std::exception& e) {
    Fail(error, std::string("controller: ") + e.what());
    return std::nullopt;
  }
  return c;
}

}  // namespace vt
