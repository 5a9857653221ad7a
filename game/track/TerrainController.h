// The track generator: lays segments from the pool back to back, moves them towards the runner,
// recycles them, switches scenes, ramps the speed and turns distance into score. On the main camera.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"
#include "game/track/TrackSceneLook.h"

namespace vt {

class ChangeHeightFog;
class CreatePoolTerrains;
class GameObject;
class TerrainInformation;

class TerrainController : public Behaviour<TerrainController> {
  VT_COMPONENT(TerrainController)
 public:
  // Settings, tuned in the scene data.
  static constexpr int kMaxShowTerrain = 32;
  int maxShowTerrainFront = 4;
  int maxShowTerrainBack = 4;
  float numEditSpeed = 0.75f;
  float pointBySpeed = 1;
  float timeChangeSpeed = 3;
  float stepSpeedMove = 0.001f;
  float destanShowMore = 15;
  GameObject* effectAvatar = nullptr;
  GameObject* containEffectAvatar = nullptr;
  GameObject* fakeFogWater = nullptr;
  std::vector<int> listIndexScenesNormal;
  std::vector<int> listIndexScenesBonus;
  std::vector<int> listIndexScenesTemple;
  // The look of every scene, by scene index; a scene without one keeps the look in force.
  std::vector<TrackSceneLook> sceneLooks;

  // Generator state.
  int indexScenesNow = 0;
  std::vector<TerrainInformation*> listShowTerrain;  // oldest first
  int runCodeTerrain = 0;
  float pointCodeTerrain = 0;
  std::string listCodeTerrain;
  int runFront = 1;
  int originMaxShowFront = 4;
  int originMaxShowBack = 4;
  int oldIndexScenesNow = -1;
  float oldSpeedGame = 1;
  bool checkFakeWaterBefore = false;
  CreatePoolTerrains* poolTerrains = nullptr;

  // Motion and score state.
  static constexpr float distanEffect = 3;
  static constexpr float speedEffect = 0.25f;
  float pointFirst = 0;
  int indexMarkPoint = 0;
  bool changeScoreTop = false;
  float oldTimeEffect = -1;
  float oldTimeLoad = -0.2f;

  // What the HUD shows: the score padded to 8 digits, the points left to the world leader and to
  // the rival on show (-1 while there is nothing to show), the rival's name in capitals.
  std::string_view scoreReadout() const { return scoreReadout_; }
  int worldScoreLeft = -1;
  int highScoreLeft = -1;
  std::string nameRivalNow;
  // Segments skipped because their instance was missing or still on show (see AddNewTerrain).
  int skippedSlots = 0;

  static void Reflect(TypeBuilder<TerrainController>& t) {
    // Segments on show each way: a few are enough, and every count is laid and walked each frame.
    t.field("maxShowTerrainFront", &TerrainController::maxShowTerrainFront)
        .range(1, kMaxShowTerrain)
        .field("maxShowTerrainBack", &TerrainController::maxShowTerrainBack)
        .range(1, kMaxShowTerrain)
        .field("numEditSpeed", &TerrainController::numEditSpeed)
        .field("pointBySpeed", &TerrainController::pointBySpeed)
        .field("timeChangeSpeed", &TerrainController::timeChangeSpeed)
        .field("stepSpeedMove", &TerrainController::stepSpeedMove)
        .field("destanShowMore", &TerrainController::destanShowMore)
        .field("effectAvatar", &TerrainController::effectAvatar)
        .field("containEffectAvatar", &TerrainController::containEffectAvatar)
        .field("fakeFogWater", &TerrainController::fakeFogWater)
        .field("listIndexScenesNormal", &TerrainController::listIndexScenesNormal)
        .field("listIndexScenesBonus", &TerrainController::listIndexScenesBonus)
        .field("listIndexScenesTemple", &TerrainController::listIndexScenesTemple)
        .method("UpdateSpeedMap", &TerrainController::UpdateSpeedMap)
        .method("UpdateSpeedBack", &TerrainController::UpdateSpeedBack)
        .method("HideEffectAvatar", &TerrainController::HideEffectAvatar);
  }

  void Start() override;
  void OnDestroy() override;
  void LateUpdate() override;

  // Track layout.
  void ResetTerrain();
  void AddNewTerrain(bool handleSafe);
  void SetNewScene(int indexScene);
  void SetBonusScene();
  void SetTempleScene();
  void SetSkyBox(const RenderSettings::Sky& sky);
  void GetListCodeTerrainNow();
  // (scene, position, z, ground) of the place the next home screen shows.
  Vec4 GetPointRunTerrain();
  // Stores the resting place of the session's track into its record (and the save store, if any).
  static void UpdateIndexRunTerrain(GameSession& session);

  // Speed steps, run by name as delayed calls.
  void UpdateSpeedMap();
  void UpdateSpeedBack();
  void HideEffectAvatar();

  // The moving track: the whole per-frame step, and its pieces for tests.
  void StepTrack(float frameTime);
  bool RecycleTerrain();
  void CreateEffectAvatar();

  bool IsNormalScene(int index) const;
  // The scene's instances; null for an index the pool does not have.
  const std::vector<TerrainInformation*>* SceneList(int index) const;
  bool IsOnShow(const TerrainInformation* t) const;
  // "00000123" for 123; longer numbers whole.
  static int FormatScore(float score, char* out, int size);

 private:
  void Bind();
  void HideAllOnShow();
  void LayFresh(int count);
  void PlaceTerrain(TerrainInformation& t);
  void ApplyWaterFog(const TerrainInformation& t);
  int ChooseVariant(const std::vector<TerrainInformation*>& scene);
  void ApplyLook(int sceneIndex, bool resetColorTemple);
  void ShowTextEffect(const std::vector<GameObject*>& texts);
  bool StepCrossroads(float frameTime);
  void StepGameOverSlide();
  // The run's speed with every share added, held to the cap.
  float EffectiveSpeed() const;
  void StepScore(float step);
  // The score readout and the distance left to the world leader.
  void StepWorldLeader();
  void StepRivals();
  void Schedule(const MethodInfo* m, float delay);
  void Cancel(const MethodInfo* m);
  const MethodInfo& RequireMethod(std::string_view name) const;
  int DrawFrom(const std::vector<int>& set) const;

  ChangeHeightFog* fog_ = nullptr;
  const MethodInfo* speedMap_ = nullptr;
  const MethodInfo* speedBack_ = nullptr;
  const MethodInfo* hideAvatar_ = nullptr;
  GameObject* effectAvatarCopy_ = nullptr;
  // One copy per banner template, made when it is first shown and reused after.
  std::vector<std::pair<const GameObject*, GameObject*>> bannerCopies_;
  char scoreReadout_[16] = "00000000";
  bool bound_ = false;

  // The World's game state, looked up on first use.
  Modules& modules() const { return session_(*this).modules; }
  SessionRef session_;
};

}  // namespace vt
