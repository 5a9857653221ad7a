// The follow camera: every frame it eases towards the runner's position plus an offset and its
// rotation plus an angle offset; the runner shortens the smoothing time during jumps and lane changes.
// On the main camera object; owned by its GameObject.
#pragma once

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"

namespace vt {

class CameraController : public Behaviour<CameraController> {
  VT_COMPONENT(CameraController)
 public:
  float timeFollow = 0.25f;  // each frame covers (frame time / timeFollow) of the remaining way
  float originTimeFollow = 0.25f;
  Vec3 originDeltaPoint{}, originDeltaAngle{};
  Vec3 originPoint{}, originAngle{};  // the run offset from the runner and the angle offset
  Vec3 deltaPoint{}, deltaAngle{};
  bool mesStartFollow = false;
  GameObject* objectFollow = nullptr;
  float heightBasic = -1;
  float heightUnder = -20.7f;
  float numConver = 3.5f;
  float heightMaxAllow = 15;
  bool allowFollow = true;

  static void Reflect(TypeBuilder<CameraController>& t) {
    t.field("timeFollow", &CameraController::timeFollow)
        .field("originDeltaPoint", &CameraController::originDeltaPoint)
        .field("originDeltaAngle", &CameraController::originDeltaAngle)
        .field("originPoint", &CameraController::originPoint)
        .field("originAngle", &CameraController::originAngle)
        .field("objectFollow", &CameraController::objectFollow)
        .field("heightBasic", &CameraController::heightBasic)
        .field("heightUnder", &CameraController::heightUnder)
        .field("numConver", &CameraController::numConver)
        .field("heightMaxAllow", &CameraController::heightMaxAllow)
        .field("allowFollow", &CameraController::allowFollow)
        .method("ResetTimeFollow", &CameraController::ResetTimeFollow)
        .method("ResetDeltaPoint", &CameraController::ResetDeltaPoint);
  }

  // Starts following at once from the run pose (the game starts straight in play for now).
  void StartFollow(GameObject* target);
  // Puts the camera at the follow pose at once, without easing.
  void SnapToTarget();
  // Stops following and rests over the track at `height`, looking along it (the menu's view).
  void RestAt(float height);
  void ResetTimeFollow() { timeFollow = originTimeFollow; }
  void ResetDeltaPoint() {
    deltaPoint = originDeltaPoint;
    deltaAngle = originDeltaAngle;
  }
  void UpdateDeltaPoint(Vec3 addPoint, Vec3 addAngle) {
    deltaPoint += addPoint;
    deltaAngle += addAngle;
  }
  float GetHeightBasicNow() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Target(Vec3& pos, Quat& rot) const;

  // The World's game state, looked up on first use.
  Modules& modules() const { return session_(*this).modules; }
  SessionRef session_;
};

}  // namespace vt
