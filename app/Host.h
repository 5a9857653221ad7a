// Sets up the engine services around one World and runs the frame loop until the game quits
// or the requested frame count is reached.
#pragma once

#include "engine/app/Options.h"

namespace vt {

// Frame labels ("play") that --frames and --input may count from.
void RegisterGameFrameLabels();
int RunGame(const Options& opt);

}  // namespace vt
