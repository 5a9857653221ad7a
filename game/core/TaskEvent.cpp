/*
 * Converts task events to names and back through one table indexed by the enum value.
 */
#include "game/core/TaskEvent.h"

namespace vt {

namespace {
// Expands the enum's own list, so an event added there gets its name at the same index.
constexpr std::string_view kNames[] = {
#define VT_TASK_EVENT_NAME(name) #name,
    VT_TASK_EVENTS(VT_TASK_EVENT_NAME)
#undef VT_TASK_EVENT_NAME
};
static_assert(std::size(kNames) == kTaskEventCount);
}  // namespace

std::string_view TaskEventName(TaskEvent e) {
  const int i = int(e);
  return i >= 0 && i < kTaskEventCount ? kNames[i] : std::string_view("?");
}

bool TaskEventFromName(std::string_view name, TaskEvent& out) {
  for (int i = 0; i < kTaskEventCount; ++i) {
    if (kNames[i] == name) {
      out = TaskEvent(i);
      return true;
    }
  }
  return false;
}

}  // namespace vt
