/*
 * Wires the track into a World in one pass: segment prefabs and scene content are loaded and
 * checked, the pool gets its segments and scene lists, the camera gets a generator, and the world
 * objects are placed. Problems of every stage collect in TrackBuild::errors without cutting the
 * pass short. The pool's scene lists, the generator's indices and sceneLooks all count scenes in
 * index-file order and must stay aligned. TrackLoading is added last and later lays the track
 * through the pointers set here.
 */
#include "game/track/TrackSetup.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/app/Dump.h"
#include "engine/content/PrefabLibrary.h"
#include "engine/content/PrefabReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/GameLayers.h"
#include "game/core/GameSession.h"
#include "game/track/ChangeHeightFog.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"
#include "game/track/TrackContent.h"
#include "game/track/TrackLoading.h"

namespace vt {

namespace {

// Longer than any segment, short enough that positions along a run stay precise.
constexpr float kMaxSegmentLength = 1000;

bool HasTerrainTemplates(const PrefabLibrary& prefabs) {
  // One prefab with TerrainInformation is enough to count the terrains as loaded, so the folder is
  // not read again into the same library.
  for (const std::string& name : prefabs.Names())
    if (const GameObject* t = prefabs.Get(name); t && t->GetComponent<TerrainInformation>()) return true;
  return false;
}

// A template built from an object description, or null (with the reader's problems in errors).
GameObject* BuildTemplate(World& world, const nlohmann::json& desc, const std::string& file,
                          std::vector<ContentError>& errors) {
  // An index without this member leaves the description null, which is no error: the caller simply
  // builds nothing. A wrong type was reported by ReadIndex.
  if (!desc.is_object()) return nullptr;
  PrefabReader reader(world, file);
  GameObject* t = reader.Build(desc);
  errors.insert(errors.end(), reader.errors().begin(), reader.errors().end());
  return t;
}

void Refuse(std::vector<ContentError>& errors, std::string file, std::string object, std::string field,
            std::string what) {
  errors.push_back({std::move(file), std::move(object), std::move(field), std::move(what), 0, true});
}

// What the generator cannot run without: segments of a real length, a segment for every code a
// scene lists, and a normal scene to start on. Anything less lays no track under the runner.
void RequirePlayable(const PrefabLibrary& prefabs, const TrackContent& content, const std::string& indexFile,
                     std::vector<ContentError>& errors) {
  std::map<std::string, std::string, std::less<>> codes;  // code -> the segment that has it
  for (const std::string& name : prefabs.Names()) {
    const GameObject* t = prefabs.Get(name);
    const TerrainInformation* info = t ? t->GetComponent<TerrainInformation>() : nullptr;
    if (!info) continue;
    // emplace does not overwrite, so the first segment in Names() order keeps a shared code and
    // each later one is reported against it.
    if (auto [it, fresh] = codes.emplace(info->codeTerrain, name); !fresh)
      errors.push_back({std::string(prefabs.FileOf(name)), name, "TerrainInformation.codeTerrain",
                        "the code \"" + info->codeTerrain + "\" is also " + it->second +
                            "'s, whose segment the track uses",
                        0});
    // The negation also refuses NaN, which fails both comparisons. A length of 1000 passes; 0 and
    // 1000.5 do not.
    if (!(info->lengthTerrain > 0 && info->lengthTerrain <= kMaxSegmentLength))
      Refuse(errors, std::string(prefabs.FileOf(name)), name, "TerrainInformation.lengthTerrain",
             "a segment is longer than 0 and at most " + std::to_string(int(kMaxSegmentLength)) + ", not " +
                 nlohmann::json(info->lengthTerrain).dump());
  }
  for (const TrackContent::Scene& s : content.scenes)
    for (size_t i = 0; i < s.codes.size(); ++i)
      if (!codes.count(s.codes[i]))
        Refuse(errors, s.file, s.name, "codes[" + std::to_string(i) + "]",
               "no segment has the code \"" + s.codes[i] + "\"");
  if (content.scenes.empty()) {
    // The index itself is unreadable: its own error says why, and now stops the game.
    bool said = false;
    // Every error of the index file is turned fatal, not just the first. If there was none to
    // mark, a new one is added so that an empty track does not go unreported.
    for (ContentError& e : errors)
      if (e.file == indexFile) said = e.fatal = true;
    if (!said) Refuse(errors, indexFile, "", "scenes", "the track has no scenes to run on");
  } else if (content.SceneIndices(TrackContent::SceneSet::normal).empty()) {
    Refuse(errors, indexFile, "", "scenes", "no normal scene with codes to start the run on");
  }
}

}  // namespace

TrackBuild TrackSetup::BuildTrack(World& world, PrefabLibrary& prefabs,
                                  const std::filesystem::path& contentDir, GameObject* mainCamera) {
  TrackBuild b;
  GameLayers::Register();
  // Only the problems of what this call loads: the caller has reported the rest already.
  const size_t before = prefabs.errors().size();
  if (!HasTerrainTemplates(prefabs)) prefabs.LoadFolder(contentDir / "terrains");
  b.errors.assign(prefabs.errors().begin() + long(before), prefabs.errors().end());

  TrackContent content;
  // The result is not needed: a failed load leaves scenes empty, which RequirePlayable turns into
  // a fatal error.
  content.Load(contentDir / "scenes");
  b.errors.insert(b.errors.end(), content.errors.begin(), content.errors.end());
  const std::string indexFile = (contentDir / "scenes" / TrackContent::kIndexFile).generic_string();
  RequirePlayable(prefabs, content, indexFile, b.errors);

  b.poolObject = world.CreateObject("PoolTerrains");
  b.pool = b.poolObject->AddComponent<CreatePoolTerrains>();
  for (const std::string& name : prefabs.Names())  // sorted, so the pool is the same on every machine
    if (GameObject* t = prefabs.Get(name); t && t->GetComponent<TerrainInformation>())
      b.pool->listTypeTerrain.push_back(t);
  // Scenes without codes are pushed too, so place i here is scene i in sceneLooks and in the index
  // lists below. Dropping an empty one would shift every later scene against them.
  for (const TrackContent::Scene& s : content.scenes)
    b.pool->listSceneTerrain.push_back(ListCodeTerrain{s.codes});
  GameSession& session = world.Get<GameSession>();
  Modules& m = session.modules;
  m.poolTerrains = b.poolObject;

  GameObject* cam = mainCamera ? mainCamera : world.CreateObject("TrackGenerator");
  if (GameObject* t = BuildTemplate(world, content.camera, indexFile, b.errors)) {
    // The camera belongs to the game set-up; it takes copies of the components the data describes.
    for (const auto& c : t->components()) cam->Attach(c->Clone());
    world.Destroy(t);
  }
  // Looked up after the copying, because the camera data may have brought a generator with its
  // tuning. A plain one is added only when there is none.
  b.controller = cam->GetComponent<TerrainController>();
  if (!b.controller) b.controller = cam->AddComponent<TerrainController>();
  if (!cam->GetComponent<ChangeHeightFog>()) cam->AddComponent<ChangeHeightFog>();
  TerrainController& c = *b.controller;
  c.poolTerrains = b.pool;
  // With scenes normal, bonus, normal, temple, all with codes, these become 0 and 2, then 1, then
  // 3.
  c.listIndexScenesNormal = content.SceneIndices(TrackContent::SceneSet::normal);
  c.listIndexScenesBonus = content.SceneIndices(TrackContent::SceneSet::bonus);
  c.listIndexScenesTemple = content.SceneIndices(TrackContent::SceneSet::temple);
  // A generator that was already there may hold looks; appending to them would break the match
  // with the scene indices.
  c.sceneLooks.clear();
  for (const TrackContent::Scene& s : content.scenes) c.sceneLooks.push_back(s.look);

  if (GameObject* t = BuildTemplate(world, content.worldObjects, indexFile, b.errors)) {
    b.worldObjects = world.Instantiate(*t);
    world.Destroy(t);
    if (GameObject* plane = b.worldObjects->FindChild("WaterFogPlane")) {
      c.fakeFogWater = plane;
      plane->SetActive(false);
    }
    // Backdrops the session already has are kept. The temple one is hidden only when it is taken
    // from this data, and the city one is left as it was built.
    if (!m.panelFakeCity) m.panelFakeCity = b.worldObjects->FindChild("CityBackdrop");
    if (!m.panelFakeTemple) {
      m.panelFakeTemple = b.worldObjects->FindChild("TempleBackdrop");
      if (m.panelFakeTemple) m.panelFakeTemple->SetActive(false);
    }
  }

  b.loading = b.poolObject->AddComponent<TrackLoading>();
  b.loading->pool = b.pool;
  b.loading->controller = b.controller;
  RegisterDump(world);
  return b;
}

void TrackSetup::RegisterDump(World& world) {
  Dump* found = world.Find<Dump>();
  if (!found) return;
  Dump& d = *found;
  GameSession& session = world.Get<GameSession>();
  // The lambdas hold references into the World's GameSession, so they read the values of the
  // moment they run and must not be called after the session is gone.
  const Modules& m = session.modules;
  d.Add("scorePlayer", [&m] { return nlohmann::json(m.scorePlayer); });
  d.Add("speedGame", [&m] { return nlohmann::json(m.speedGame); });
  d.Add("speedGameNow", [&m] { return nlohmann::json(m.speedGameNow); });
  d.Add("maxSpeedGame", [&m] { return nlohmann::json(m.maxSpeedGame); });
  // Read through the generator registered now: it is gone from the session once destroyed.
  d.Add("track", [&session] {
    nlohmann::json j = nlohmann::json::object();
    // With no generator every key is still written: scene -1, onShow 0, no codes, built 0. A
    // reader of the dump need not test for missing keys.
    const TerrainController* c = session.track.get();
    nlohmann::json codes = nlohmann::json::array();
    if (c)
      for (const TerrainInformation* t : c->listShowTerrain) codes.push_back(t->codeTerrain);
    j["scene"] = c ? c->indexScenesNow : -1;
    j["onShow"] = c ? int(c->listShowTerrain.size()) : 0;
    j["codesOnShow"] = codes;
    j["built"] = c && c->poolTerrains ? c->poolTerrains->BuiltCount() : 0;
    return j;
  });
}

}  // namespace vt
