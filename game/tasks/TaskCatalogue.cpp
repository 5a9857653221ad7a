/*
 * Reads the task list from JSON and accepts it whole or not at all. Parse checks the events first,
 * since the checks on tasks need their modes, and gathers errors as it goes so one pass reports
 * many problems. Results are built in local arrays and moved into the members only when no error
 * was added, with loaded_ set last. Readers must test loaded() before using the tasks or events.
 */
#include "game/tasks/TaskCatalogue.h"

#include <nlohmann/json.hpp>

#include "engine/content/ContentFile.h"
#include "engine/content/ContentReader.h"

namespace vt {

namespace {
using json = nlohmann::json;

bool ModeFromName(std::string_view name, TaskCatalogue::Mode& out) {
  if (name == "add")
    out = TaskCatalogue::Mode::add;
  else if (name == "stay")
    out = TaskCatalogue::Mode::stay;
  else if (name == "less")
    out = TaskCatalogue::Mode::less;
  else
    return false;
  return true;
}

// An absent key is fine and leaves the default in place; only a value that isn't true or false
// fails.
bool Switch(const json& o, const char* key, bool& out) {
  auto it = o.find(key);
  if (it == o.end()) return true;
  if (!it->is_boolean()) return false;
  out = it->get<bool>();
  return true;
}
}  // namespace

bool TaskCatalogue::Load(const std::filesystem::path& file, std::vector<ContentError>& errors) {
  std::string text, why;
  if (!ContentFile::Read(file, text, &why)) {
    errors.push_back({file.string(), "", "", why});
    return false;
  }
  return Parse(text, file.string(), errors);
}

bool TaskCatalogue::Parse(std::string_view text, const std::string& file, std::vector<ContentError>& errors) {
  loaded_ = false;
  // The caller's list may already hold errors, so success is judged by whether it has grown, not
  // by whether it is empty.
  const size_t before = errors.size();
  auto fail = [&](std::string object, std::string field, std::string what) {
    errors.push_back({file, std::move(object), std::move(field), std::move(what)});
  };
  json doc;
  ContentError perr{file, "", "", ""};
  if (!ContentReader::Parse(text, doc, perr)) {
    errors.push_back(perr);
    return false;
  }
  if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array() || !doc.contains("tasks") ||
      !doc["tasks"].is_array()) {
    fail("", "", "needs an \"events\" list and a \"tasks\" list");
    return false;
  }

  std::array<Event, kTaskEventCount> events{};
  std::array<bool, kTaskEventCount> eventSeen{};
  for (size_t i = 0; i < doc["events"].size(); ++i) {
    const json& e = doc["events"][i];
    const std::string where = "events[" + std::to_string(i) + "]";
    TaskEvent ev;
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string() ||
        !TaskEventFromName(e["name"].get<std::string>(), ev)) {
      fail(where, "name", "not an event of the game");
      // Without a known event there is no place to store the rest, so the entry is skipped; its
      // absence is then reported below as a missing event too.
      continue;
    }
    if (eventSeen[size_t(ev)]) fail(where, "name", "named twice");
    eventSeen[size_t(ev)] = true;
    Event& out = events[size_t(ev)];
    if (!e.contains("mode") || !e["mode"].is_string() ||
        !ModeFromName(e["mode"].get<std::string>(), out.mode))
      fail(where, "mode", "must be \"add\", \"stay\" or \"less\"");
    if (e.contains("alsoCounts")) {
      TaskEvent also;
      if (!e["alsoCounts"].is_string() || !TaskEventFromName(e["alsoCounts"].get<std::string>(), also) ||
          also == ev)
        fail(where, "alsoCounts", "not another event of the game");
      else
        out.alsoCounts = int(also);
    }
  }
  for (int i = 0; i < kTaskEventCount; ++i)
    if (!eventSeen[size_t(i)])
      fail("events", "", "missing event \"" + std::string(TaskEventName(TaskEvent(i))) + "\"");
  // An implied event must not imply another: one report counts at most twice.
  for (int i = 0; i < kTaskEventCount; ++i) {
    const int also = events[size_t(i)].alsoCounts;
    // If A also counts for B, B may not count for C, nor back for A. Events that name themselves
    // were refused above.
    if (also >= 0 && events[size_t(also)].alsoCounts >= 0)
      fail("events", std::string(TaskEventName(TaskEvent(i))), "alsoCounts leads on to a further event");
  }

  std::array<Task, kTasks> tasks{};
  std::array<bool, kTasks> taskSeen{};
  const json& list = doc["tasks"];
  // Exactly 160 entries, ids within range and no id twice together mean that every task is
  // present, so no search for missing ids is needed.
  if (list.size() != size_t(kTasks))
    fail("tasks", "", "must hold exactly " + std::to_string(kTasks) + " tasks");
  for (size_t i = 0; i < list.size(); ++i) {
    const json& t = list[i];
    const std::string where = "tasks[" + std::to_string(i) + "]";
    int id = -1;
    if (!t.is_object() || !t.contains("id") || !ContentReader::Int(t["id"], id, 0, kTasks - 1)) {
      fail(where, "id", "must be a whole number from 0 to " + std::to_string(kTasks - 1));
      continue;
    }
    if (taskSeen[size_t(id)]) {
      fail(where, "id", "task " + std::to_string(id) + " given twice");
      // Skipped so that the repeat can't overwrite the first task with this id.
      continue;
    }
    taskSeen[size_t(id)] = true;
    Task& out = tasks[size_t(id)];
    if (!t.contains("text") || !t["text"].is_string() || t["text"].get<std::string>().empty())
      fail(where, "text", "needs its text");
    else
      out.text = t["text"].get<std::string>();
    if (!t.contains("event") || !t["event"].is_string() ||
        !TaskEventFromName(t["event"].get<std::string>(), out.event))
      fail(where, "event", "not an event of the game");
    if (!t.contains("target") || !ContentReader::Float(t["target"], out.target, 1, 1e9))
      fail(where, "target", "must be a number from 1 up");
    if (!Switch(t, "perRun", out.perRun) || !Switch(t, "stored", out.stored) ||
        !Switch(t, "coinLoss", out.coinLoss))
      fail(where, "", "perRun, stored and coinLoss are switches");
    // The store keeps a counter as a whole number, so only added whole amounts may be stored.
    if (out.stored && events[size_t(out.event)].mode != Mode::add)
      fail(where, "stored", "only counted tasks keep a counter");
  }
  if (errors.size() != before) return false;
  tasks_ = std::move(tasks);
  events_ = events;
  loaded_ = true;
  return true;
}

}  // namespace vt
