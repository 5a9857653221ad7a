// Test doubles for the faces the boards and flights call: timer panels that open and close as told,
// a hazard sweep and a task list that record what they were asked. Registered on a GameSession by
// the test that owns them.
#pragma once

#include <set>
#include <utility>
#include <vector>

#include "game/core/GameHooks.h"
#include "game/core/PlayHooks.h"

namespace vt::test {

struct Panels : TimerPanels {
  std::set<TypeItems> open;
  std::vector<std::pair<TypeItems, bool>> removed;
  bool skisTimeUp = false;
  void SetPanelShowItem(TypeItems k) override { open.insert(k); }
  void RemoveProgress(TypeItems k, bool handleContent) override {
    removed.push_back({k, handleContent});
    open.erase(k);
  }
  bool LastTime(TypeItems k) const override {
    return skisTimeUp && k == TypeItems::hoverboard && open.count(k);
  }
  bool PanelOpen(TypeItems k) const override { return open.count(k) > 0; }
};

struct Sweep : HazardSweep {
  std::vector<std::pair<Vec3, float>> calls;
  void SweepHazards(Vec3 center, float range) override { calls.push_back({center, range}); }
};

struct Tasks : TaskReporter {
  std::multiset<TaskEvent> events;
  void Report(TaskEvent e, float) override { events.insert(e); }
  void ReportCoinLoss(float, bool) override {}
  void HandleTask(int, float, float, float) override {}
  void HandleTaskStay(int, float, float) override {}
};

}  // namespace vt::test
