#include "game/core/GameMoments.h"

#include <string>

#include "engine/app/ScriptedInput.h"

namespace vt {

void GameMoments::RegisterLabels() { RegisterFrameLabel(std::string(kPlay)); }

void GameMoments::Mark(std::string_view label) { MarkFrame(label); }

}  // namespace vt
