/*
 * Moves four bend values independently, each in runs of constant steps that end at a bound. Start
 * must come first, since it supplies the random source and the default bend.
 */
#include "game/track/CurvedController.h"

#include "engine/platform/Random.h"
#include "engine/render/WorldBend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/Modules.h"

namespace vt {

void CurvedController::Start() {
  random_ = &world().Get<Random>();
  if (!worldBend) worldBend = GetComponent<WorldBend>();
  // With bending switched off the bend stays as the scene set it.
  if (modules().curvedWorld == 0) gameObject().SetActive(false);
}

void CurvedController::Advance(float& value, float minValue, float maxValue, Vec2 speed, bool& running,
                               float& increment) {
  // This step only draws the slope, and speedGame is applied here, so later speed changes wait for
  // the next run.
  if (!running) {
    increment = random_->Range(speed.x, speed.y) * modules().speedGame;
    running = true;
    return;
  }
  value += increment;
  // With a bound of 1, 0.995 plus 0.01 is cut back to 1 and the run ends. A new slope may point
  // outwards again; it is then cut and redrawn.
  if (value > maxValue) {
    value = maxValue;
    running = false;
  } else if (value < minValue) {
    value = minValue;
    running = false;
  }
}

void CurvedController::FixedUpdate() {
  if (modules().statusGame != StatusGame::play || !worldBend) return;
  Advance(worldBend->bendX, minXBend, maxXBend, speedXBend, mesRunXBend, valueXBend);
  Advance(worldBend->bendY, minYBend, maxYBend, speedYBend, mesRunYBend, valueYBend);
  Advance(worldBend->biasX, minXBias, maxXBias, speedXBias, mesRunXBias, valueXBias);
  Advance(worldBend->biasY, minYBias, maxYBias, speedYBias, mesRunYBias, valueYBias);
}

VT_REGISTER_COMPONENT(CurvedController)

}  // namespace vt
