// Small stand-ins for the render and physics components that content shorthands name, and a
// component with one field of every kind. Registered by name for the content tests only.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace vt::test {

class FakeMesh : public Behaviour<FakeMesh> {
 public:
  static constexpr std::string_view kTypeName = "MeshRenderer";
  std::string mesh;
  Color color;
  // The strings are the keys that content writes under "fields", tied to members by pointer, so a
  // member can be renamed without touching any content as long as its string stays.
  static void Reflect(TypeBuilder<FakeMesh>& t) {
    t.field("mesh", &FakeMesh::mesh).field("color", &FakeMesh::color);
  }
};

class FakeBox : public Behaviour<FakeBox> {
 public:
  static constexpr std::string_view kTypeName = "BoxCollider";
  Vec3 center;
  Vec3 size{1, 1, 1};
  bool isTrigger = false;
  static void Reflect(TypeBuilder<FakeBox>& t) {
    t.field("center", &FakeBox::center).field("size", &FakeBox::size).field("isTrigger", &FakeBox::isTrigger);
  }
};

class FakeSphere : public Behaviour<FakeSphere> {
 public:
  // This is the name that a "sphere" collider in content ends up at, which is how the coin prefab
  // gets a FakeSphere without naming the class.
  static constexpr std::string_view kTypeName = "SphereCollider";
  float radius = 0.5f;
  bool isTrigger = false;
  static void Reflect(TypeBuilder<FakeSphere>& t) {
    t.field("radius", &FakeSphere::radius).field("isTrigger", &FakeSphere::isTrigger);
  }
};

class FakeCapsule : public Behaviour<FakeCapsule> {
 public:
  static constexpr std::string_view kTypeName = "CapsuleCollider";
  float height = 2;
  static void Reflect(TypeBuilder<FakeCapsule>& t) { t.field("height", &FakeCapsule::height); }
};

class FakeBody : public Behaviour<FakeBody> {
 public:
  static constexpr std::string_view kTypeName = "Rigidbody";
  bool isKinematic = false;
  bool useGravity = true;
  float mass = 1;
  static void Reflect(TypeBuilder<FakeBody>& t) {
    t.field("isKinematic", &FakeBody::isKinematic)
        .field("useGravity", &FakeBody::useGravity)
        .field("mass", &FakeBody::mass);
  }
};

// Covers plain values, math types, object and component pointers, asset references and lists, down
// to a list of lists. Several defaults are neither zero nor empty, so a field that content left
// alone can be told from one set to zero.
class Track : public Behaviour<Track> {
  VT_COMPONENT(Track)
 public:
  float length = 10;
  int count = 3;
  std::string label = "none";
  bool flag = false;
  Vec2 size;
  Vec3 offset;
  Color tint;
  Quat turn;
  Curve jump;
  // The raw pointers here and below are references only: Track never deletes what they point at,
  // and they stay null until something binds them.
  GameObject* target = nullptr;
  FakeBox* box = nullptr;
  Track* peer = nullptr;
  AssetRef coin;
  AssetRef sound;
  std::vector<GameObject*> markers;
  std::vector<FakeBox*> boxes;
  std::vector<AssetRef> spawns;
  // Starting with one element shows whether loading replaces or appends: content of [1, 2] gives
  // two elements in the first case and 7, 1, 2 in the second.
  std::vector<int> lanes{7};
  std::vector<std::string> names;
  std::vector<std::vector<int>> grid;

  // What the component saw when it woke, to tell a copy made with its values from one made before.
  float lengthAtAwake = -1;
  // Null means either that Track never woke or that it woke with no target; lengthAtAwake, still
  // -1 in the first case, tells which.
  GameObject* targetAtAwake = nullptr;
  // Takes a snapshot, so fields assigned after waking change length and target but not these two.
  void Awake() override {
    lengthAtAwake = length;
    targetAtAwake = target;
  }

  // A new field has to be added here before content can set it by name. The two AtAwake members
  // are left out, so they only ever hold what Awake stored.
  static void Reflect(TypeBuilder<Track>& t) {
    t.field("length", &Track::length).field("count", &Track::count).field("label", &Track::label);
    t.field("flag", &Track::flag).field("size", &Track::size).field("offset", &Track::offset);
    t.field("tint", &Track::tint).field("turn", &Track::turn).field("jump", &Track::jump);
    t.field("target", &Track::target).field("box", &Track::box).field("peer", &Track::peer);
    t.field("coin", &Track::coin).field("sound", &Track::sound).field("markers", &Track::markers);
    t.field("boxes", &Track::boxes).field("spawns", &Track::spawns).field("lanes", &Track::lanes);
    t.field("names", &Track::names).field("grid", &Track::grid);
  }
};

}  // namespace vt::test
