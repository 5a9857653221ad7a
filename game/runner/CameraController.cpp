/*
 * Each LateUpdate builds a target pose from the runner's transform plus the offsets and moves the
 * camera part of the way there, while SnapToTarget takes the same pose at once. StartFollow has to
 * come first: it sets the target, reloads the offsets and raises the flag LateUpdate waits for.
 * RestAt drops the target, which ends the easing.
 */
#include "game/runner/CameraController.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/Modules.h"

namespace vt {

void CameraController::Awake() { originTimeFollow = timeFollow; }

// The first enabled follow camera is the World's, until it is disabled.
void CameraController::OnEnable() {
  if (!world().Find<CameraController>()) world().services().Set<CameraController>(this);
}

void CameraController::OnDisable() {
  // A camera that is not the registered one leaves the slot alone.
  if (world().Find<CameraController>() == this) world().services().Set<CameraController>(nullptr);
}

void CameraController::StartFollow(GameObject* target) {
  objectFollow = target;
  deltaPoint = originDeltaPoint = originPoint;
  deltaAngle = originDeltaAngle = originAngle;
  mesStartFollow = true;
}

float CameraController::GetHeightBasicNow() const {
  if (objectFollow && objectFollow->transform().position().y < heightBasic) return heightUnder;
  return heightBasic;
}

void CameraController::Target(Vec3& pos, Quat& rot) const {
  Modules& m = modules();
  Vec3 p = deltaPoint;
  bool flying = m.useJumper || m.useRocket || m.useCable || m.useJetBall;
  // Under a roof (the ceiling probe forbids the hoverbike) the camera climbs less than the runner.
  if (!flying && m.statusGame != StatusGame::flyScene && !m.allowUseHoverbike) {
    float b = GetHeightBasicNow();
    float y = objectFollow->transform().position().y;
    // With b = -1, y = 6 and numConver = 3.5 the offset drops by 7 / 3.5 = 2, so the camera climbs
    // 5 where the runner climbs 7.
    if (y < b + heightMaxAllow && numConver != 0) p.y = deltaPoint.y - (y - b) / numConver;
  }
  pos = objectFollow->transform().position() + p;
  rot = Quat::Euler(objectFollow->transform().eulerAngles() + deltaAngle);
}

void CameraController::SnapToTarget() {
  if (!objectFollow) return;
  Vec3 pos;
  Quat rot;
  Target(pos, rot);
  transform().setPosition(pos);
  transform().setRotation(rot);
}

void CameraController::RestAt(float height) {
  objectFollow = nullptr;
  transform().setPosition(Vec3{0, height, 0} + originPoint);
  transform().setRotation(Quat::Euler(originAngle));
}

void CameraController::LateUpdate() {
  if (!mesStartFollow || !objectFollow || !allowFollow || objectFollow->destroyed()) return;
  Vec3 pos;
  Quat rot;
  Target(pos, rot);
  float dt = world().clock().deltaTime;
  // A frame of 0.05 s with timeFollow 0.25 covers 0.2 of the way; the clamp keeps a long frame
  // from overshooting.
  float f = timeFollow > 0 ? math::Clamp01(dt / timeFollow) : 1.0f;
  transform().setPosition(Vec3::Lerp(transform().position(), pos, f));
  transform().setRotation(Quat::Slerp(transform().rotation(), rot, f));
}

VT_REGISTER_COMPONENT(CameraController)

}  // namespace vt
