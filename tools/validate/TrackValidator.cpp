#include "tools/validate/TrackValidator.h"

#include <algorithm>
#include <array>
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
#include "game/core/Modules.h"
#include "game/track/BarrierController.h"
#include "game/track/BarrierInformation.h"
#include "game/track/Crossroads.h"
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

// A segment as the runner meets it, lane by lane: where it must jump, roll, or not be at all, and
// where it may run on a ramp and the roof the ramp leads to. z runs from 0 at the segment's start.
struct Stretch {
  enum Kind : unsigned { low = 1, high = 2, block = 4, walk = 8 };
  struct Piece {
    Kind kind;
    int lane;
    float z0, z1;
  };
  float length = 0;
  int lo = -1, hi = 1;
  std::vector<Piece> pieces;
};

constexpr float kBodyRadius = 0.45f;
constexpr float kCell = 0.25f;
constexpr int kMinLane = -2, kMaxLane = 2, kLaneSlots = kMaxLane - kMinLane + 1;
constexpr float kCarry = 20;  // how far into the next segment a move may carry the runner

void StretchColliders(const GameObject& o, const GameObject& seg, bool inObstacles,
                      std::vector<const Collider*>& out) {
  bool here = inObstacles || o.GetComponent<BarrierInformation>();
  for (const auto& c : o.components())
    if (auto* col = dynamic_cast<const Collider*>(c.get()); col && here && !col->isTrigger)
      out.push_back(col);
  for (const GameObject* ch : o.children()) StretchColliders(*ch, seg, here, out);
}

// How a segment is met: as laid, or turned at its crossroads (+1 left, -1 right) from its middle on.
struct Meeting {
  int turn = 0;
  float unitsPerSpeed = 36;  // the track's units a second at game speed 1
  float rangeRunObj = 150;   // where moving obstacles wake
};

bool Under(const GameObject& o, const GameObject* part) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p == part) return true;
  return false;
}

// A collider's box as the runner meets it: turned with the segment's turning part about the
// segment's middle, and a moving obstacle's stretched over every place it can be met at.
Bounds MetBounds(const Collider& c, const GameObject& seg, const TerrainInformation& info,
                 const Meeting& how) {
  Bounds b = c.bounds();
  Vec3 lo = b.min(), hi = b.max();
  if (how.turn != 0 && Under(c.gameObject(), info.objectRotate)) {
    // A left turn takes the left side line ahead: (x, z) becomes (z, -x); a right one (-z, x).
    Vec3 a = lo, e = hi;
    if (how.turn > 0) {
      lo.x = a.z, hi.x = e.z, lo.z = -e.x, hi.z = -a.x;
    } else {
      lo.x = -e.z, hi.x = -a.z, lo.z = a.x, hi.z = e.x;
    }
  }
  for (const GameObject* o = &c.gameObject(); o && o != &seg; o = o->parent()) {
    const BarrierController* drive = o->GetComponent<BarrierController>();
    if (!drive || drive->speedMove >= 0) continue;
    // It drives at the runner from when it wakes, k units for each the track brings it: met early
    // by up to what it covers from its waking range, and passed k + 1 times as fast. It may also
    // wake late (laid already within range), so every place in between counts.
    const float k = -drive->speedMove * BarrierController::kMoveScale / how.unitsPerSpeed;
    const float early = how.rangeRunObj * k / (1 + k);
    hi.z = lo.z + (hi.z - lo.z) / (1 + k);
    lo.z -= early;
    break;
  }
  return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

Stretch StretchOf(const GameObject& seg, const TerrainInformation& info, const Meeting& how = {}) {
  Stretch st;
  st.length = info.lengthTerrain;
  int lanes = TrackValidator::LanesBuilt(seg);
  st.lo = lanes == 5 ? -2 : -1;
  st.hi = lanes == 3 ? 1 : 2;
  const float ground = info.isWaterTerrain ? -2.5f : 0.0f;
  std::vector<const Collider*> colliders;
  for (GameObject* group : {info.containDisplays, info.containInsteads})
    if (group) StretchColliders(*group, seg, true, colliders);
  for (const GameObject* ch : seg.children())
    if (ch != info.containDisplays && ch != info.containInsteads)
      StretchColliders(*ch, seg, false, colliders);
  std::vector<Stretch::Piece> ramps;
  for (const Collider* c : colliders) {
    Bounds b = MetBounds(*c, seg, info, how);
    float bottom = b.min().y - ground, top = b.max().y - ground;
    if (bottom >= TrackValidator::kStandingHeight) continue;  // overhead
    bool ramp = !c->gameObject().GetComponent<BarrierInformation>() &&
                c->gameObject().layer() == Layers::FromName("MCG-Terrain") &&
                c->gameObject().transform().localEulerAngles().x != 0;
    Stretch::Kind kind = ramp                                   ? Stretch::walk
                         : top <= TrackValidator::kJumpTop      ? Stretch::low
                         : bottom >= TrackValidator::kRollUnder ? Stretch::high
                                                                : Stretch::block;
    for (int lane = kMinLane; lane <= kMaxLane; ++lane) {
      float x = kLane * float(lane);
      if (b.min().x >= x + kBodyRadius || b.max().x <= x - kBodyRadius) continue;
      Stretch::Piece piece{kind, lane, b.min().z + st.length / 2 - kBodyRadius,
                           b.max().z + st.length / 2 + kBodyRadius};
      (ramp ? ramps : st.pieces).push_back(piece);
    }
  }
  // A ramp leads onto the roof that starts where it ends: both are ground to run on.
  for (const Stretch::Piece& r : ramps) {
    st.pieces.push_back(r);
    for (Stretch::Piece& p : st.pieces)
      if (p.kind == Stretch::block && p.lane == r.lane && std::fabs(p.z0 - r.z1) < 2 * kBodyRadius + 0.5f)
        p.kind = Stretch::walk;
  }
  if (how.turn != 0) {
    // The turn is made with the segment's middle at the runner: the rest of it lies ahead.
    const float half = st.length / 2;
    std::vector<Stretch::Piece> ahead;
    for (Stretch::Piece p : st.pieces) {
      if (p.z1 <= half) continue;
      p.z0 = std::max(0.0f, p.z0 - half);
      p.z1 -= half;
      ahead.push_back(p);
    }
    st.pieces = std::move(ahead);
    st.length = half;
  }
  return st;
}

// The lanes a runner entering the first of two stretches on the ground in each of lanes -1 to 1 can
// cross into the second by, at this speed (units per second), from the moves' times: bit (lane + 2)
// of entry (lane + 1). It has crossed when it stands, or is low after a dive, in that lane within
// the first `carry` units of the second: a jump or a roll may carry over the join. Each cell of a
// lane holds what is there; every move is tried from every cell it can start from.
std::array<unsigned, 3> Exits(const std::vector<const Stretch*>& chain, float speed,
                              const TrackValidator::Moves& mv, float carry) {
  std::vector<int> start;
  int n = 0;
  for (const Stretch* st : chain) {
    start.push_back(n);
    n += std::max(1, int(std::ceil(st->length / kCell)));
  }
  std::vector<unsigned> occ(size_t(kLaneSlots * n), 0);
  auto at = [&](int lane, int k) -> unsigned& { return occ[size_t((lane - kMinLane) * n + k)]; };
  for (size_t i = 0; i < chain.size(); ++i) {
    const Stretch& st = *chain[i];
    int k0 = start[i], k1 = i + 1 < chain.size() ? start[i + 1] : n;
    for (int lane = kMinLane; lane <= kMaxLane; ++lane)
      if (lane < st.lo || lane > st.hi)
        for (int k = k0; k < k1; ++k) at(lane, k) = Stretch::block;
    for (const Stretch::Piece& p : st.pieces) {
      int a = std::max(k0, k0 + int(std::floor(p.z0 / kCell))),
          b = std::min(k1 - 1, k0 + int(std::ceil(p.z1 / kCell)) - 1);
      for (int k = a; k <= b; ++k) at(p.lane, k) |= p.kind;
    }
  }
  // A walkable cell under something else is that something else.
  for (unsigned& c : occ)
    if (c != Stretch::walk) c &= ~unsigned(Stretch::walk);
  auto cells = [&](float seconds, bool up) {
    float c = speed * seconds / kCell;
    return up ? int(std::ceil(c)) : int(std::floor(c));
  };
  const int lc = cells(mv.laneChange, true), air = cells(mv.jumpAir, true),
            rise = cells(mv.jumpClearFrom, true), fall = cells(mv.jumpClearTo, false),
            roll = cells(mv.roll, true), lowFrom = cells(mv.rollLowFrom, true),
            lowTo = cells(mv.rollLowTo, false);
  auto cell = [&](int lane, int k) -> unsigned { return k >= n ? 0u : at(lane, k); };
  auto runnable = [](unsigned c) { return c == 0 || c == Stretch::walk; };

  const int dive = cells(mv.dive, true);
  // r: on the ground and free to act; d: on the ground already low, at the end of a dive.
  std::array<unsigned, 3> exits{};
  std::vector<char> reach(size_t(2 * kLaneSlots * (n + 2)));
  for (int entry = -1; entry <= 1; ++entry) {
    if (!runnable(cell(entry, 0))) continue;
    std::fill(reach.begin(), reach.end(), 0);
    // Past the end is one slot that is never read back.
    auto r = [&](int lane, int k) -> char& {
      return reach[size_t((lane - kMinLane) * (n + 2) + std::min(k, n + 1))];
    };
    auto d = [&](int lane, int k) -> char& {
      return reach[size_t((kLaneSlots + lane - kMinLane) * (n + 2) + std::min(k, n + 1))];
    };
    // A roll from k: nothing to jump, high barriers only while low; it may be cut short wherever
    // standing is clear (a jump or a lane change stands the runner up).
    auto rollFrom = [&](int lane, int k, int lowStart) {
      for (int j = 0; j <= roll; ++j) {
        unsigned c = cell(lane, k + j);
        if ((c & (Stretch::block | Stretch::low | Stretch::walk)) ||
            ((c & Stretch::high) && (j < lowStart || j > lowTo)))
          return;
        if (j > 0 && c == 0) r(lane, k + j) = 1;
      }
    };
    r(entry, 0) = 1;
    for (int k = 0; k < n; ++k) {
      for (int lane = kMinLane; lane <= kMaxLane; ++lane) {
        if (d(lane, k)) rollFrom(lane, k, 0);
        if (!r(lane, k)) continue;
        if (runnable(cell(lane, k + 1))) r(lane, k + 1) = 1;
        if (cell(lane, k) != 0) continue;
        // A jump: nothing it cannot clear, low barriers only under its feet; a roll in the air
        // dives to the ground at once.
        for (int j = 0; j <= air; ++j) {
          unsigned c = cell(lane, k + j);
          if ((c & (Stretch::block | Stretch::high | Stretch::walk)) ||
              ((c & Stretch::low) && (j < rise || j > fall)))
            break;
          if (j == air && cell(lane, k + air) == 0) r(lane, k + air) = 1;
          if (j < rise) continue;
          bool down = true;
          for (int i = 0; i <= dive && down; ++i)
            down = !(cell(lane, k + j + i) & (Stretch::block | Stretch::low | Stretch::high | Stretch::walk));
          if (down) d(lane, k + j + dive) = 1;
        }
        rollFrom(lane, k, lowFrom);
        for (int to : {lane - 1, lane + 1}) {
          if (to < kMinLane || to > kMaxLane) continue;
          // A lane change: the body is clear of the old lane halfway over, and reaches into the
          // new one from halfway on.
          bool ok = true;
          for (int j = 0; j <= lc && ok; ++j)
            ok = (2 * j > lc || runnable(cell(lane, k + j))) && (2 * j < lc || cell(to, k + j) == 0);
          if (ok) r(to, k + lc) = 1;
        }
      }
    }
    const int from = start.size() > 1 ? start[1] : n, to = std::min(n, from + int(carry / kCell));
    for (int lane = kMinLane; lane <= kMaxLane; ++lane)
      for (int k = from; k <= to; ++k)
        if (r(lane, k) || d(lane, k)) exits[size_t(entry + 1)] |= 1u << (lane - kMinLane);
  }
  return exits;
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

  // A moving train drives down its lane before the runner meets it: that stretch must be in its own
  // segment, where the line is proved (what it drives through is not seen in the next one back).
  void MovingRoom(const TerrainInformation& info, const std::string& file, float unitsPerSpeed, float range) {
    for (GameObject* group : {info.containDisplays, info.containInsteads}) {
      if (!group) continue;
      for (const GameObject* o : group->children()) {
        const BarrierController* drive = o->GetComponent<BarrierController>();
        if (!drive || drive->speedMove >= 0) continue;
        const float k = -drive->speedMove * BarrierController::kMoveScale / unitsPerSpeed;
        const float front = o->transform().localPosition().z - drive->lengthBarrier / 2;
        if (front - range * k / (1 + k) < -info.lengthTerrain / 2 + 2)
          Error(file, o->Path(), "BarrierController.speedMove",
                "a moving obstacle is met up to " + Num(range * k / (1 + k)) +
                    " units before its place: it needs that much of its own segment ahead of it");
      }
    }
  }

  // A crossroads: a turning part with a side line to turn into on each side, a Crossroads whose
  // segment is this one. True when the segment is one.
  bool Crossroads(const GameObject& seg, const TerrainInformation& info, const std::string& file) {
    std::vector<const vt::Crossroads*> sides;
    FindCrossroads(seg, sides);
    if (sides.empty()) return false;
    if (!info.objectRotate) {
      Error(file, seg.name(), "TerrainInformation.objectRotate",
            "a crossroads segment needs the part that turns into the side line");
      return false;
    }
    if (info.objectRotate->transform().localPosition() != Vec3{})
      Error(file, info.objectRotate->Path(), "position",
            "the turning part turns about the segment's middle: it must sit there");
    bool left = false, right = false;
    for (const vt::Crossroads* c : sides) {
      if (c->terrainCrossroads && c->terrainCrossroads != &seg)
        Error(file, c->gameObject().Path(), "Crossroads.terrainCrossroads", "names another segment");
      if (Under(c->gameObject(), info.objectRotate))
        Error(file, c->gameObject().Path(), "Crossroads",
              "a side line's end must not turn with the rest, or the turned segment would offer the turn "
              "again");
      (c->gameObject().transform().position().x < 0 ? left : right) = true;
    }
    if (!left || !right)
      Error(file, seg.name(), "Crossroads", "a crossroads needs a side line to turn into on each side");
    return true;
  }

  static void FindCrossroads(const GameObject& o, std::vector<const vt::Crossroads*>& out) {
    if (auto* c = o.GetComponent<vt::Crossroads>()) out.push_back(c);
    for (const GameObject* ch : o.children()) FindCrossroads(*ch, out);
  }

  static std::string Num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", double(v));
    return b;
  }

 private:
  TrackValidator::Report& report_;
};

// Every two segments that can follow each other (in a scene's order, with a variant standing in, or
// across a switch of normal scenes, which goes on at the next position) leave a line from every lane
// the first is entered by, at the start and the top speed.
void SurvivableLines(Checker& check, const TrackContent& content,
                     const std::map<std::string, const TerrainInformation*>& byCode,
                     const std::map<std::string, Stretch>& stretches,
                     const std::map<std::string, std::vector<std::string>>& turns, float unitsPerSpeed) {
  std::set<std::pair<std::string, std::string>> pairs;
  auto variantsOf = [&](const std::string& code) {
    std::vector<std::string> out = {code};
    if (auto it = byCode.find(code); it != byCode.end())
      out.insert(out.end(), it->second->listTerrainRan.begin(), it->second->listTerrainRan.end());
    return out;
  };
  auto add = [&](const std::string& a, const std::string& b) {
    for (const std::string& x : variantsOf(a))
      for (const std::string& y : variantsOf(b)) pairs.insert({x, y});
  };
  const std::vector<int> normal = content.SceneIndices(TrackContent::SceneSet::normal);
  for (const TrackContent::Scene& sc : content.scenes) {
    if (sc.set == TrackContent::SceneSet::bonus) continue;  // no obstacles, and played backwards
    const size_t n = sc.codes.size();
    for (size_t i = 0; i < n; ++i) add(sc.codes[i], sc.codes[(i + 1) % n]);
  }
  for (int x : normal)
    for (int y : normal) {
      if (x == y) continue;
      const auto &from = content.scenes[size_t(x)].codes, &to = content.scenes[size_t(y)].codes;
      for (size_t i = 0; i < from.size(); ++i)
        if (!to.empty()) add(from[i], to[(i + 1) % to.size()]);
    }
  std::map<std::string, std::vector<std::string>> next;
  for (const auto& [a, b] : pairs)
    if (stretches.count(a) && stretches.count(b)) next[a].push_back(b);
  // A turn goes on to what follows the crossroads.
  for (const auto& [code, turned] : turns)
    for (const std::string& t : turned) next[t] = next[code];
  for (float factor : {TrackValidator::StartSpeed(), TrackValidator::TopSpeed()}) {
    const float speed = unitsPerSpeed * factor;
    // The lanes each segment can be entered by and still be got through whatever follows: all of
    // them at first, then those whose exits do not reach an entry lane of every successor, until
    // nothing changes. A segment left with none has no survivable line into it.
    std::map<std::pair<std::string, std::string>, std::array<unsigned, 3>> exits;
    std::map<std::string, unsigned> entries;
    for (const auto& [code, st] : stretches) entries[code] = 0b01110;  // lanes -1, 0 and 1
    for (const auto& [a, followers] : next)
      for (const std::string& b : followers)
        exits[{a, b}] = Exits({&stretches.at(a), &stretches.at(b)}, speed, TrackValidator::kMoves, kCarry);
    std::map<std::string, std::string> brokenBy;
    for (bool changed = true; changed;) {
      changed = false;
      for (auto& [code, in] : entries) {
        for (int lane = -1; lane <= 1; ++lane) {
          unsigned bit = 1u << (lane - kMinLane);
          if (!(in & bit)) continue;
          for (const std::string& t : next[code]) {
            if (exits[{code, t}][size_t(lane + 1)] & entries[t]) continue;
            in &= ~bit;
            brokenBy[code] = t;
            changed = true;
            break;
          }
        }
      }
    }
    // A runner turns from whichever lane it is in: each must leave a line.
    for (const auto& [code, turned] : turns)
      for (const std::string& t : turned)
        for (int lane = -1; lane <= 1; ++lane)
          if (!(entries[t] & (1u << (lane - kMinLane)))) {
            const GameObject& seg = byCode.at(code)->gameObject();
            check.Error(seg.name(), seg.name(), "objectRotate",
                        "no survivable line after the crossroads is " + t + " from lane " +
                            std::to_string(lane) + (brokenBy.count(t) ? " then " + brokenBy[t] : "") +
                            " at " + Checker::Num(speed) + " units a second");
          }
    for (const auto& [code, in] : entries) {
      if (in || !byCode.count(code)) continue;
      const GameObject& seg = byCode.at(code)->gameObject();
      auto by = brokenBy.find(code);
      check.Error(seg.name(), seg.name(), "Displays",
                  "no survivable line through " + code + (by == brokenBy.end() ? "" : " then " + by->second) +
                      " at " + Checker::Num(speed) +
                      " units a second: every lane it is entered by ends blocked, mid-move or in a lane the "
                      "next segment cannot be got through from");
    }
  }
}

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
  // Where the runner comes onto it: a crossroads is wider at its middle, where its side lines cross.
  const TerrainInformation* info = segment.GetComponent<TerrainInformation>();
  const float z = info ? -info->lengthTerrain / 2 + 0.5f : 0.0f;
  auto covered = [&](float x) {
    for (const Collider* c : colliders) {
      const GameObject& o = c->gameObject();
      if (c->isTrigger || o.layer() != terrain || o.name() == "LaneMarker") continue;
      Bounds b = c->bounds();
      bool level =
          std::fabs(b.max().y) < 0.3f || (o.CompareTag("WaterSurface") && std::fabs(b.max().y + 2.5f) < 0.3f);
      if (level && b.min().x <= x && b.max().x >= x && b.min().z <= z && b.max().z >= z) return true;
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
  std::map<std::string, Stretch> stretches;
  std::map<std::string, std::string> files;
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
    files[info->codeTerrain] = file;
  }

  TrackContent content;
  content.Load(contentDir / "scenes");
  report.errors.insert(report.errors.end(), content.errors.begin(), content.errors.end());
  report.scenes = int(content.scenes.size());
  const std::string index = (contentDir / "scenes" / TrackContent::kIndexFile).generic_string();

  // The show counts the generator will use.
  int front = TerrainController().maxShowTerrainFront, back = TerrainController().maxShowTerrainBack;
  float unitsPerSpeed = TerrainController().numEditSpeed;
  if (content.camera.is_object()) {
    PrefabReader reader(world, index);
    if (GameObject* cam = reader.Build(content.camera)) {
      if (auto* c = cam->GetComponent<TerrainController>()) {
        front = c->maxShowTerrainFront;
        back = c->maxShowTerrainBack;
        unitsPerSpeed = c->numEditSpeed;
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
  // Met as the track brings it, moving obstacles driving at the runner; a crossroads also turned
  // each way, a stretch of its own that follows on to whatever follows the segment.
  Meeting how;
  how.unitsPerSpeed = unitsPerSpeed;
  how.rangeRunObj = Modules().rangeRunObj;
  std::map<std::string, std::vector<std::string>> turns;
  for (const auto& [code, info] : byCode) {
    const GameObject& seg = info->gameObject();
    stretches[code] = StretchOf(seg, *info, how);
    check.MovingRoom(*info, files[code], how.unitsPerSpeed, how.rangeRunObj);
    if (!check.Crossroads(seg, *info, files[code])) continue;
    for (int turn : {1, -1}) {
      Meeting turned = how;
      turned.turn = turn;
      const std::string name = code + (turn > 0 ? " turned left" : " turned right");
      stretches[name] = StretchOf(seg, *info, turned);
      turns[code].push_back(name);
    }
  }
  SurvivableLines(check, content, byCode, stretches, turns, unitsPerSpeed);
  return report;
}

float TrackValidator::StartSpeed() { return Modules().speedGame; }
// Each score mark raises the cap: by a tenth twice, then by a twentieth.
float TrackValidator::TopSpeed() { return Modules().maxSpeedOrigin * 1.1f * 1.1f * 1.05f; }

}  // namespace vt
