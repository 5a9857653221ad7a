// What the game reports to the task list: one event per thing a task can count. The task catalogue
// in content names these events; a shared vocabulary with no owner.
#pragma once

#include <string_view>

namespace vt {

#define VT_TASK_EVENTS(X) \
  X(coins)                \
  X(score)                \
  X(powerUps)             \
  X(jumps)                \
  X(hoverboardUsed)       \
  X(sneakers)             \
  X(rolls)                \
  X(barrelHit)            \
  X(coinsOnJetpack)       \
  X(laneTime)             \
  X(scoreWithoutCoin)     \
  X(barrierPassed)        \
  X(trainRoofLeft)        \
  X(challengeDone)        \
  X(boxesBought)          \
  X(magnets)              \
  X(barrierLanded)        \
  X(highScoreBeaten)      \
  X(jetpacks)             \
  X(boosterUsed)          \
  X(bumpSurvived)         \
  X(coinsByMagnet)        \
  X(caughtEarly)          \
  X(hoverboardClean)      \
  X(mysteryBoxes)         \
  X(monorailLanded)       \
  X(groundTrainLanded)    \
  X(barrelPassed)         \
  X(rollsOnGroundTrain)   \
  X(coinsSpent)           \
  X(rollsOnMonorail)      \
  X(sideBump)             \
  X(keys)                 \
  X(jetpackUnlocked)      \
  X(boardUnlocked)        \
  X(rollsOnAnyTrain)      \
  X(friendBeaten)         \
  X(scoreWithoutJump)     \
  X(boatRide)             \
  X(cameraCaught)         \
  X(chestReached)         \
  X(scoreOnBoat)          \
  X(spinsBought)          \
  X(wheelSpun)            \
  X(coinsOnBoat)          \
  X(rollsInCentreLane)    \
  X(trainPassed)          \
  X(boatsOwned)           \
  X(anyTrainLanded)       \
  X(rollsInLeftLane)      \
  X(jumpsOnBoat)          \
  X(rollsInRightLane)     \
  X(scoreWithoutPowerUp)

enum class TaskEvent : int {
#define VT_TASK_EVENT_ENUM(name) name,
  VT_TASK_EVENTS(VT_TASK_EVENT_ENUM)
#undef VT_TASK_EVENT_ENUM
};

#define VT_TASK_EVENT_COUNT(name) +1
inline constexpr int kTaskEventCount = 0 VT_TASK_EVENTS(VT_TASK_EVENT_COUNT);
#undef VT_TASK_EVENT_COUNT

std::string_view TaskEventName(TaskEvent e);
// False when the name is no event.
bool TaskEventFromName(std::string_view name, TaskEvent& out);

}  // namespace vt
