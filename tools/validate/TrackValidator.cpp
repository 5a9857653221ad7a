#include "tools/validate/TrackValidator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/content/PrefabLibrary.h"
#include "engine/content/PrefabReader.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "game/core/GameLayers.h"
#include "game/track/BarrierInformation.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"
#include "game/track/TrackContent.h"

namespace vt {

namespace {

constexpr float kLane = 5;

bool IsObstacleTag(const std::string& tag) {
  return tag == "Barrier" || tag == "GroundTrain" || tag == "MonoTrain";
}
bool IsTrainTag(const std::string& tag) { return tag == "GroundTrain" || tag == "MonoTrain"; }

void AllColliders(const GameObject& o, std::vector<const Collider*>& out) {
  for (const auto& c : o.components())
    if (auto* col = dynamic_cast<const Collider*>(c.get())) out.push_back(col);
  for (const GameObject* ch : o.children()) AllColliders(*ch, out);
}

// The obstacle root an object belongs to inside its segment, or null.
const GameObject* ObstacleRoot(const GameObject& o, const GameObject& segment) {
  for (const GameObject* p = &o; p && p != &segment; p = p->parent())
    if (IsObstacleTag(p->tag())) return p;
  return nullptr;
}

class Checker {
 public:
  Checker(TrackValidator::Report& r) : report_(r) {}

  void Error(const std::string& file, const std::string& object, std::string field, std::string what) {
    report_.errors.push_back({file, object, std::move(field), std::move(what), 0});
  }

  void Segment(const GameObject& seg, const TerrainInformation& info, const std::string& file) {
    const std::string name = seg.name();
    if (info.codeTerrain.empty())
      Error(file, name, "TerrainInformation.codeTerrain", "a segment needs a code");
    if (info.codeTerrain.find(';') != std::string::npos)
      Error(file, name, "TerrainInformation.codeTerrain",
            "a code may not hold \";\" (it separates stored codes)");
    if (!(info.lengthTerrain > 0))
      Error(file, name, "TerrainInformation.lengthTerrain", "the length must be above 0");
    if (!info.coinDisplays)
      Error(file, name, "TerrainInformation.coinDisplays", "required: the group of coin groups");
    if (!info.coinInsteads)
      Error(file, name, "TerrainInformation.coinInsteads", "required: the group of coin groups");
    Layers(seg, file);
    LaneMarker(seg, file);
    WayThrough(seg, info, file);
  }

  void Layers(const GameObject& seg, const std::string& file) {
    std::vector<const Collider*> colliders;
    AllColliders(seg, colliders);
    const int terrain = Layers::FromName("MCG-Terrain"), barrier = Layers::FromName("MCG-Barrier"),
              item = Layers::FromName("MCG-Item");
    for (const Collider* c : colliders) {
      const GameObject& o = c->gameObject();
      int want;
      const char* why;
      if (c->isTrigger) {
        want = item;
        why = "a pickup's trigger belongs on MCG-Item";
      } else if (ObstacleRoot(o, seg) || o.GetComponent<BarrierInformation>()) {
        want = barrier;
        why = "an obstacle's collider belongs on MCG-Barrier";
      } else {
        want = terrain;
        why = "ground and track pieces belong on MCG-Terrain";
      }
      if (o.layer() != want)
        Error(file, o.Path(), "layer", std::string(why) + ", not " + vt::Layers::Name(o.layer()));
      if (o.CompareTag("WaterSurface") && o.layer() != terrain)
        Error(file, o.Path(), "layer", "a water surface is ground: MCG-Terrain");
    }
  }

  void LaneMarker(const GameObject& seg, const std::string& file) {
    int seen = TrackValidator::LanesSeen(seg), built = TrackValidator::LanesBuilt(seg);
    if (seen != built)
      Error(file, seg.name(), "LaneMarker",
            "the ground is built for " + std::to_string(built) + " lanes but the runner's lane probe finds " +
                std::to_string(seen) +
                (built > 3 ? " (a wide stretch needs a flat marker under the track whose x"
                             " scale is its width: above 15 for 4 lanes, above 20 for 5)"
                           : " (the lowest collider under the middle lane has a wide x scale)"));
  }

  // Along the segment, every stretch has a lane free of trains, and neighbouring stretches share one,
  // so a runner always has a line. Display and stand-by obstacles are taken together (the worst case);
  // barriers are jumped or rolled under and do not block. Both ends are open so segments join freely.
  void WayThrough(const GameObject& seg, const TerrainInformation& info, const std::string& file) {
    const int lanes = TrackValidator::LanesBuilt(seg);
    const int lo = lanes == 5 ? -2 : -1, hi = lanes == 3 ? 1 : 2;
    struct Block {
      int lane;
      float z0, z1;
    };
    std::vector<Block> blocks;
    std::vector<float> cuts = {-info.lengthTerrain / 2, info.lengthTerrain / 2};
    for (GameObject* group : {info.containDisplays, info.containInsteads}) {
      if (!group) continue;
      for (const GameObject* o : group->children()) {
        if (!IsTrainTag(o->tag())) continue;
        std::vector<const Collider*> cs;
        AllColliders(*o, cs);
        for (const Collider* c : cs) {
          Bounds b = c->bounds();
          int lane = int(std::lround(b.center.x / kLane));
          blocks.push_back({lane, b.min().z, b.max().z});
          cuts.push_back(b.min().z);
          cuts.push_back(b.max().z);
          if (b.min().z < -info.lengthTerrain / 2 + 2 || b.max().z > info.lengthTerrain / 2 - 2)
            Error(file, o->Path(), "position", "a train within 2 units of the segment's end blocks the join");
        }
      }
    }
    std::sort(cuts.begin(), cuts.end());
    // The lanes a runner can be in at each stretch: those still open of the ones it could reach, and
    // on a stretch long enough to change lanes, every open lane joined to them.
    constexpr float kLaneChange = 4;
    std::set<int> reach;
    bool first = true;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
      float a = cuts[i], b = cuts[i + 1];
      if (b - a < 1e-3f) continue;
      float mid = (a + b) / 2;
      std::set<int> open;
      for (int lane = lo; lane <= hi; ++lane) {
        bool blocked = false;
        for (const Block& k : blocks) blocked |= k.lane == lane && mid > k.z0 && mid < k.z1;
        if (!blocked) open.insert(lane);
      }
      if (open.empty()) {
        Error(file, seg.name(), "Displays",
              "every lane is blocked by trains from z " + Num(a) + " to " + Num(b));
        return;
      }
      std::set<int> keep;
      for (int lane : open)
        if (first || reach.count(lane)) keep.insert(lane);
      if (keep.empty()) {
        Error(file, seg.name(), "Displays",
              "no lane stays free across z " + Num(a) + ": the runner cannot get through");
        return;
      }
      if (b - a >= kLaneChange) {
        for (bool grew = true; grew;) {
          grew = false;
          for (int lane : open)
            if (!keep.count(lane) && (keep.count(lane - 1) || keep.count(lane + 1)))
              grew = keep.insert(lane).second;
        }
      }
      reach = keep;
      first = false;
    }
  }

  static std::string Num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", double(v));
    return b;
  }

 private:
  TrackValidator::Report& report_;
};

}  // namespace

int TrackValidator::LanesSeen(const GameObject& segment) {
  std::vector<const Collider*> colliders;
  AllColliders(segment, colliders);
  const Collider* lowest = nullptr;
  float lowestY = 0;
  for (const Collider* c : colliders) {
    Bounds b = c->bounds();
    if (b.min().x > 0 || b.max().x < 0 || b.min().z > 0 || b.max().z < 0)
      continue;  // the probe's ray is at x = z = 0
    if (!lowest || b.min().y < lowestY) {
      lowest = c;
      lowestY = b.min().y;
    }
  }
  if (!lowest) return 3;
  float x = lowest->gameObject().transform().localScale().x;
  return x > 20 ? 5 : x > 15 ? 4 : 3;
}

int TrackValidator::LanesBuilt(const GameObject& segment) {
  // Walkable ground: solid colliders on MCG-Terrain whose top is the track's level (or the water's).
  std::vector<const Collider*> colliders;
  AllColliders(segment, colliders);
  const int terrain = Layers::FromName("MCG-Terrain");
  auto covered = [&](float x) {
    for (const Collider* c : colliders) {
      const GameObject& o = c->gameObject();
      if (c->isTrigger || o.layer() != terrain || o.name() == "LaneMarker") continue;
      Bounds b = c->bounds();
      bool level =
          std::fabs(b.max().y) < 0.3f || (o.CompareTag("WaterSurface") && std::fabs(b.max().y + 2.5f) < 0.3f);
      if (level && b.min().x <= x && b.max().x >= x && b.min().z <= 0 && b.max().z >= 0) return true;
    }
    return false;
  };
  if (covered(-2 * kLane) && covered(2 * kLane)) return 5;
  if (covered(2 * kLane)) return 4;
  return 3;
}

TrackValidator::Report TrackValidator::Run(const std::filesystem::path& contentDir) {
  Report report;
  Checker check(report);
  GameLayers::Register();
  World world;
  PrefabLibrary prefabs(world);
  const std::filesystem::path terrains = contentDir / "terrains";
  prefabs.LoadFolder(terrains);
  report.errors = prefabs.errors();

  std::map<std::string, const TerrainInformation*> byCode;
  for (const std::string& name : prefabs.Names()) {
    const GameObject* t = prefabs.Get(name);
    std::string file(prefabs.FileOf(name));
    const TerrainInformation* info = t->GetComponent<TerrainInformation>();
    if (!info) {
      check.Error(file, name, "components", "a segment prefab needs a TerrainInformation");
      continue;
    }
    ++report.segments;
    auto [it, fresh] = byCode.emplace(info->codeTerrain, info);
    if (!fresh)
      check.Error(file, name, "TerrainInformation.codeTerrain",
                  "the code \"" + info->codeTerrain + "\" is also " + it->second->gameObject().name() + "'s");
    check.Segment(*t, *info, file);
  }

  TrackContent content;
  content.Load(contentDir / "scenes");
  report.errors.insert(report.errors.end(), content.errors.begin(), content.errors.end());
  report.scenes = int(content.scenes.size());
  const std::string index = (contentDir / "scenes" / TrackContent::kIndexFile).generic_string();

  // The show counts the generator will use.
  int front = TerrainController().maxShowTerrainFront, back = TerrainController().maxShowTerrainBack;
  if (content.camera.is_object()) {
    PrefabReader reader(world, index);
    if (GameObject* cam = reader.Build(content.camera)) {
      if (auto* c = cam->GetComponent<TerrainController>()) {
        front = c->maxShowTerrainFront;
        back = c->maxShowTerrainBack;
      }
    }
    report.errors.insert(report.errors.end(), reader.errors().begin(), reader.errors().end());
  }
  if (content.worldObjects.is_object()) {
    PrefabReader reader(world, index);
    GameObject* w = reader.Build(content.worldObjects);
    report.errors.insert(report.errors.end(), reader.errors().begin(), reader.errors().end());
    if (w && !w->FindChild("WaterFogPlane"))
      check.Error(index, "world", "children", "no WaterFogPlane for water stretches");
  }

  if (content.SceneIndices(TrackContent::SceneSet::normal).size() < 2)
    check.Error(index, "", "scenes",
                "the normal set needs two scenes at least (a switch must find another one)");
  for (const TrackContent::Scene& s : content.scenes) {
    if (s.file.empty()) continue;
    // Bonus roads show one more segment each way and are laid backwards first.
    int need = s.set == TrackContent::SceneSet::bonus ? std::max(front, back) + 2 : front + 1;
    if (int(s.codes.size()) <= need)
      check.Error(s.file, s.name, "codes",
                  std::to_string(s.codes.size()) + " codes; a " + TrackContent::SetName(s.set) +
                      " scene needs more than " + std::to_string(need));
    const int n = int(s.codes.size());
    for (int i = 0; i < n; ++i) {
      auto it = byCode.find(s.codes[size_t(i)]);
      if (it == byCode.end()) {
        check.Error(s.file, s.name, "codes[" + std::to_string(i) + "]",
                    "no segment has the code \"" + s.codes[size_t(i)] + "\"");
        continue;
      }
      // A variant only ever stands in from a position that is neither on show nor next in line.
      for (const std::string& v : it->second->listTerrainRan) {
        bool reachable = false;
        for (int j = 0; j < n; ++j) {
          int d = ((j - i) % n + n) % n;
          reachable |= s.codes[size_t(j)] == v && d >= front && d <= n - front - 1;
        }
        if (!reachable)
          check.Error(s.file, s.name, "codes[" + std::to_string(i) + "]",
                      "the variant \"" + v + "\" of \"" + s.codes[size_t(i)] +
                          "\" is not in this scene at least " + std::to_string(front) +
                          " positions away either way, so it can never stand in");
      }
    }
  }
  return report;
}

}  // namespace vt
