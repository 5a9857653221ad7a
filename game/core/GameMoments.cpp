/*
 * Records a labelled moment at the World's current frame count, or does nothing without
 * FrameMoments.
 */
#include "game/core/GameMoments.h"

#include "engine/scene/FrameMoments.h"
#include "engine/scene/World.h"

namespace vt {

void GameMoments::Mark(World& world, std::string_view label) {
  if (FrameMoments* moments = world.Find<FrameMoments>())
    moments->MarkLabel(label, long(world.clock().frameCount));
}

}  // namespace vt
