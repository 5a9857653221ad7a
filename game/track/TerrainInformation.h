// One track segment instance: what template it comes from, how long it is, which variants may
// stand in for it, and the staged reset of its obstacles, pickups and coins. Owned by its segment object.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameSession.h"

namespace vt {

struct MethodInfo;

class TerrainInformation : public Behaviour<TerrainInformation> {
  VT_COMPONENT(TerrainInformation)
 public:
  // Set per template.
  std::string codeTerrain = "A00";
  float lengthTerrain = 5;
  std::vector<std::string> listTerrainRan;
  int percentRan = 0;
  bool supportMenu = true;
  bool isWaterTerrain = false;
  bool fakeFogWater = false;
  float highFogWater = -2.5f;
  GameObject* objectRotate = nullptr;
  GameObject* objectTwoSide = nullptr;
  GameObject* objectWater = nullptr;
  GameObject* containDisplays = nullptr;
  GameObject* containInsteads = nullptr;
  GameObject* coinDisplays = nullptr;
  GameObject* coinInsteads = nullptr;
  std::vector<GameObject*> listObjectChilds;
  int handelPerTime = 2;

  // Collected by GetStart and kept for the life of the instance.
  std::vector<GameObject*> listDisplays;
  std::vector<GameObject*> listInsteads;
  std::vector<Vec3> listOriginPointDisplays;
  std::vector<Vec3> listOriginPointInsteads;

  // Staged reset.
  int runReset = 0;
  int typeReset = 0;
  bool startReset = false;

  static void Reflect(TypeBuilder<TerrainInformation>& t) {
    t.field("codeTerrain", &TerrainInformation::codeTerrain)
        .field("lengthTerrain", &TerrainInformation::lengthTerrain)
        .field("listTerrainRan", &TerrainInformation::listTerrainRan)
        .field("percentRan", &TerrainInformation::percentRan)
        .range(0, 100)
        .field("supportMenu", &TerrainInformation::supportMenu)
        .field("isWaterTerrain", &TerrainInformation::isWaterTerrain)
        .field("fakeFogWater", &TerrainInformation::fakeFogWater)
        .field("highFogWater", &TerrainInformation::highFogWater)
        .field("objectRotate", &TerrainInformation::objectRotate)
        .field("objectTwoSide", &TerrainInformation::objectTwoSide)
        .field("objectWater", &TerrainInformation::objectWater)
        .field("containDisplays", &TerrainInformation::containDisplays)
        .field("containInsteads", &TerrainInformation::containInsteads)
        .field("coinDisplays", &TerrainInformation::coinDisplays)
        .field("coinInsteads", &TerrainInformation::coinInsteads)
        .field("listObjectChilds", &TerrainInformation::listObjectChilds)
        .field("handelPerTime", &TerrainInformation::handelPerTime)
        .range(1, 1000);
  }

  // Once, when the pool builds this instance: collects the display and stand-by objects.
  void GetStart();
  // Prepares the segment for another pass: at once (false) or a few objects per frame (true).
  void Restart(bool handleSafe);
  void Update() override;

  // The obstacle or pickup component whose CallStart a display object gets, found once by
  // type name so segments need not know those classes; null when the object carries neither.
  struct Starter {
    Component* component = nullptr;
    const MethodInfo* callStart = nullptr;
  };
  Starter FindStarter(const GameObject& obj) const;
  // The obstacle and the pickup component's registered names, in the order they are looked for
  // (tests put stand-ins here before GetStart).
  static constexpr std::array<std::string_view, 2> kStarterTypes = {"BarrierController", "ItemInformation"};
  std::array<std::string_view, 2> starterTypes = kStarterTypes;
  // Whether the object carries an obstacle or a pickup component.
  bool CarriesStarter(const GameObject& obj) const { return FindStarter(obj).component != nullptr; }

 private:
  void ResetInstead(size_t i);
  void ResetDisplay(size_t i);
  void ApplyEffectLevel();

  std::vector<Starter> startersDisplays_;
  bool started_ = false;

  // The World's game state, looked up on first use.
  Modules& modules() const { return session_(*this).modules; }
  SessionRef session_;
};

}  // namespace vt
