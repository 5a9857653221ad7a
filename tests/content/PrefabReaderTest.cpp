// Field values by kind, shorthand components, and the error lines of bad prefab text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/PrefabLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/content/TestComponents.h"

namespace vt {
namespace {

using test::FakeBody;
using test::FakeBox;
using test::FakeCapsule;
using test::FakeMesh;
using test::FakeSphere;
using test::Track;

// Turns the errors into their printed lines, so that a test can compare the whole list at once and
// a surplus error fails it too.
std::vector<std::string> Lines(const std::vector<ContentError>& errors) {
  std::vector<std::string> lines;
  for (const ContentError& e : errors) lines.push_back(e.Line());
  return lines;
}

// A prefab "Seg" whose root carries a Track with the given fields and children "A" and "A/B".
std::string SegWith(const std::string& fields, const std::string& extra = "") {
  // Both arguments are pasted in as raw JSON, so a non-empty extra must end with a comma. "A" has
  // a box collider and "B" has none, which gives component references one object that works and
  // one that fails.
  return R"({"name": "Seg", )" + extra + R"("components": [{"type": "Track", "fields": {)" + fields +
         R"(}}], "children": [{"name": "A", "collider": {"type": "box"}, "children": [{"name": "B"}]}]})";
}

// "Seg" with a chain of `depth` single children named "n".
std::string Nested(int depth) {
  // Nested(1) is {"name": "Seg", "children": [{"name": "n"}]}. One step of depth opens a list and
  // an object, so the nesting grows by two levels a step, and the closing loop must run as often
  // as the opening one.
  std::string text = R"({"name": "Seg")";
  for (int i = 0; i < depth; ++i) text += R"(, "children": [{"name": "n")";
  for (int i = 0; i < depth; ++i) text += "}]";
  return text + "}";
}

// gtest builds a new fixture for each test, so neither prefabs nor errors carry over. Tests that
// go through a table of texts make their own world and library per row instead, because the rows
// reuse the name "Seg" and a second prefab of the same name is rejected.
class PrefabReaderTest : public ::testing::Test {
 protected:
  // Gives null just when AddText refuses the text. A prefab with bad fields still comes back, so a
  // test that expects clean input has to check lib.errors() as well.
  GameObject* Load(const std::string& text) {
    bool ok = lib.AddText("t.json", text);
    // Has to follow AddText: references to prefabs, which may be loaded later, are settled in this
    // step, and a missing one is reported here.
    lib.ResolveReferences();
    return ok ? lib.Get("Seg") : nullptr;
  }
  // The Track belongs to the prefab's template, not to a copy, so what a test sees are the values
  // as read, before an Awake could change them.
  Track* LoadTrack(const std::string& fields) {
    GameObject* g = Load(SegWith(fields));
    return g ? g->GetComponent<Track>() : nullptr;
  }
  // Declared before the library, which is built on it, and so destroyed after it.
  World world;
  PrefabLibrary lib{world};
};

TEST_F(PrefabReaderTest, ReadsEveryPlainKind) {
  // 4.0 is whole and therefore good for the integer "count". "sound" is a bare text and "coin" an
  // object with "asset"; both forms end up as a name.
  Track* t = LoadTrack(R"(
    "length": 60, "count": 4.0, "label": "bend", "flag": true, "size": [1, 2], "offset": [1, -2, 3.5],
    "tint": "#ff800040", "turn": [0, 90, 0], "sound": "sounds/horn", "coin": {"asset": "sounds/coin"},
    "lanes": [-1, 0, 1], "names": ["a", "b"], "jump": [[0, 1], [2, 3, 0.5, -0.5]])");
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(lib.errors().empty()) << ::testing::PrintToString(Lines(lib.errors()));
  EXPECT_EQ(t->length, 60.0f);
  EXPECT_EQ(t->count, 4);
  EXPECT_EQ(t->label, "bend");
  EXPECT_TRUE(t->flag);
  EXPECT_EQ(t->size, Vec2(1, 2));
  EXPECT_EQ(t->offset, Vec3(1, -2, 3.5f));
  EXPECT_FLOAT_EQ(t->tint.r, 1.0f);
  EXPECT_FLOAT_EQ(t->tint.g, 128 / 255.0f);
  EXPECT_FLOAT_EQ(t->tint.b, 0.0f);
  EXPECT_FLOAT_EQ(t->tint.a, 64 / 255.0f);
  Vec3 fwd = t->turn * Vec3::Forward();  // 90 degrees about y turns forward to the right
  // Compared with a tolerance, because a rotation built from an angle carries rounding errors.
  EXPECT_NEAR(fwd.x, 1, 1e-5);
  EXPECT_NEAR(fwd.z, 0, 1e-5);
  EXPECT_EQ(t->sound.name, "sounds/horn");
  EXPECT_EQ(t->coin.name, "sounds/coin");
  EXPECT_EQ(t->coin.ptr, nullptr);  // assets are resolved by their own services
  EXPECT_EQ(t->lanes, (std::vector<int>{-1, 0, 1}));
  EXPECT_EQ(t->names, (std::vector<std::string>{"a", "b"}));
  // A key of two numbers gets 0 for the other two, so [0, 1] becomes {0, 1, 0, 0}.
  EXPECT_EQ(t->jump.keys, (std::vector<CurveKey>{{0, 1, 0, 0}, {2, 3, 0.5f, -0.5f}}));
}

TEST_F(PrefabReaderTest, ColourForms) {
  struct Case {
    const char* json;
    Color want;
  } cases[] = {
      {R"("#ffcc00")", {1, 0.8f, 0, 1}},
      {R"("#FFCC0080")", {1, 0.8f, 0, 128 / 255.0f}},
      {"[0.25, 0.5, 1]", {0.25f, 0.5f, 1, 1}},
      {"[0, 0, 0, 0]", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    World w;
    PrefabLibrary l(w);
    // ResolveReferences is not needed here, as the text contains no references.
    ASSERT_TRUE(l.AddText("t.json", SegWith(std::string(R"("tint": )") + c.json)));
    Color got = l.Get("Seg")->GetComponent<Track>()->tint;
    EXPECT_TRUE(l.errors().empty()) << c.json;
    // Hex cc is 204, and 204 / 255 is 0.8 up to float rounding, hence the tolerance.
    EXPECT_NEAR(got.r, c.want.r, 1e-6) << c.json;
    EXPECT_NEAR(got.g, c.want.g, 1e-6) << c.json;
    EXPECT_NEAR(got.b, c.want.b, 1e-6) << c.json;
    EXPECT_NEAR(got.a, c.want.a, 1e-6) << c.json;
  }
}

TEST_F(PrefabReaderTest, ShorthandsBecomeTheNamedComponents) {
  // The singular forms, the "colliders" list and the rigidbody stand beside the object's own
  // members and become ordinary components. "enabled" inside a shorthand switches the component
  // itself and is not one of its fields.
  GameObject* g = Load(R"({"name": "Seg", "position": [1, 2, 3], "rotation": {"quat": [0, 0, 0, 2]},
    "scale": [2, 2, 2], "tag": "Terrain", "layer": "Ground", "active": false,
    "mesh": {"mesh": "box", "color": [1, 0, 0]},
    "colliders": [{"type": "box", "size": [2, 3, 4], "isTrigger": true},
                  {"type": "sphere", "radius": 2, "enabled": false}, {"type": "capsule", "height": 3}],
    "rigidbody": {"isKinematic": true, "mass": 5}})");
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(lib.errors().empty()) << ::testing::PrintToString(Lines(lib.errors()));
  EXPECT_EQ(g->transform().localPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(g->transform().localRotation(), Quat(0, 0, 0, 1));  // normalised
  EXPECT_EQ(g->transform().localScale(), Vec3(2, 2, 2));
  EXPECT_EQ(g->tag(), "Terrain");
  // The layer was given by name; "Ground" is layer 8.
  EXPECT_EQ(g->layer(), 8);
  EXPECT_FALSE(g->activeSelf());
  // One mesh, three colliders and one body. The count would also catch a shorthand that was
  // applied twice.
  ASSERT_EQ(g->components().size(), 5u);
  auto* mesh = g->GetComponent<FakeMesh>();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->mesh, "box");
  EXPECT_EQ(mesh->color, (Color{1, 0, 0, 1}));
  auto* box = g->GetComponent<FakeBox>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->size, Vec3(2, 3, 4));
  EXPECT_TRUE(box->isTrigger);
  auto* sphere = g->GetComponent<FakeSphere>();
  ASSERT_NE(sphere, nullptr);
  EXPECT_EQ(sphere->radius, 2.0f);
  EXPECT_FALSE(sphere->enabled());
  ASSERT_NE(g->GetComponent<FakeCapsule>(), nullptr);
  EXPECT_EQ(g->GetComponent<FakeCapsule>()->height, 3.0f);
  auto* body = g->GetComponent<FakeBody>();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->isKinematic);
  EXPECT_TRUE(body->useGravity);  // untouched fields keep their defaults
  EXPECT_EQ(body->mass, 5.0f);
}

TEST_F(PrefabReaderTest, ReferencePathsStartAtThePrefabRoot) {
  // The empty path and "." both mean the root, and "./A" is the same as "A". A bare text and
  // {"ref": ...} are two spellings of one reference.
  GameObject* g = Load(SegWith(R"(
    "target": "A/B", "markers": ["", ".", "A", {"ref": "A/B"}, null, "./A"],
    "box": "A", "boxes": [{"ref": "A"}, null], "peer": {"ref": "."})"));
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(lib.errors().empty()) << ::testing::PrintToString(Lines(lib.errors()));
  GameObject* a = g->FindByPath("A");
  GameObject* b = g->FindByPath("A/B");
  ASSERT_TRUE(a && b);
  auto* t = g->GetComponent<Track>();
  EXPECT_EQ(t->target, b);
  // null is a valid element and keeps its place, so six entries give six pointers.
  EXPECT_EQ(t->markers, (std::vector<GameObject*>{g, g, a, b, nullptr, a}));
  // A path names an object, but the field holds a component, so the reader looks up the matching
  // component on that object.
  EXPECT_EQ(t->box, a->GetComponent<FakeBox>());
  EXPECT_EQ(t->boxes, (std::vector<FakeBox*>{a->GetComponent<FakeBox>(), nullptr}));
  // The path "." leads to the root, and the Track found there is the one that holds the field: a
  // component may refer to itself.
  EXPECT_EQ(t->peer, t);
}

TEST_F(PrefabReaderTest, EachProblemIsOneLineNamingFileObjectAndField) {
  // The line is compared in full, so a change of wording in the reader has to be repeated here.
  // The path after the file name is that of the object at fault, as in "Seg/A"; a child that lacks
  // a name appears as "GameObject". 3000000000 is whole but above 2147483647, so its message
  // differs from the one for 2.5.
  struct Case {
    const char* what;
    std::string text;
    std::string line;
    // True for the usual case, where a problem costs one value or component and the prefab still
    // loads. The rows with false have no usable root: the nesting is too deep, the root has no
    // name, or it is not an object.
    bool loads = true;
  } cases[] = {
      {"wrong field type", SegWith(R"("length": "long")"),
       "t.json: Seg: Track.length: expected a number, got a text"},
      {"fraction for an integer", SegWith(R"("count": 2.5)"),
       "t.json: Seg: Track.count: expected an integer, got 2.5"},
      {"integer out of range", SegWith(R"("count": 3000000000)"),
       "t.json: Seg: Track.count: the integer 3000000000 is out of range"},
      {"short vector", SegWith(R"("offset": [1, 2])"),
       "t.json: Seg: Track.offset: expected a 3-vector [x, y, z], got a list of 2"},
      {"colour channel above one", SegWith(R"("tint": [2, 0, 0])"),
       "t.json: Seg: Track.tint: expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)] from 0 to 1, "
       "got a "
       "list of 3"},
      {"bad hex colour", SegWith(R"("tint": "#ffcc0g")"),
       "t.json: Seg: Track.tint: expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)] from 0 to 1, "
       "got a "
       "text"},
      {"curve keys out of order", SegWith(R"("jump": {"keys": [[1, 0], [0, 1]]})"),
       "t.json: Seg: Track.jump: key 1: keys must be in time order"},
      {"bad list element", SegWith(R"("lanes": [0, "x", 2])"),
       "t.json: Seg: Track.lanes[1]: expected an integer, got a text"},
      {"list of lists", SegWith(R"("grid": [[1]])"),
       "t.json: Seg: Track.grid[0]: lists of lists cannot be read from content"},
      {"unknown field", SegWith(R"("lenght": 3)"), "t.json: Seg: Track.lenght: unknown field"},
      {"unknown component",
       R"({"name": "Seg", "children": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "t.json: Seg/A: Nope: unknown component type"},
      {"unknown collider type", R"({"name": "Seg", "collider": {"type": "cone"}})",
       "t.json: Seg: collider.type: expected \"box\", \"sphere\" or \"capsule\", got \"cone\""},
      {"dangling reference", SegWith(R"("target": {"ref": "A/C"})"),
       "t.json: Seg: Track.target: no object at \"A/C\" in the prefab"},
      {"dangling reference in a list", SegWith(R"("markers": ["A", "Z"])"),
       "t.json: Seg: Track.markers[1]: no object at \"Z\" in the prefab"},
      {"object without the component", SegWith(R"("box": {"ref": "A/B"})"),
       "t.json: Seg: Track.box: the object at \"A/B\" has no BoxCollider"},
      {"reference of the wrong shape", SegWith(R"("target": 3)"),
       "t.json: Seg: Track.target: expected an object reference {\"ref\": \"Child/Path\"} or a path, got 3"},
      {"missing prefab", SegWith(R"("coin": {"prefab": "Nothing"})"),
       "t.json: Seg: Track.coin: no prefab named \"Nothing\" is loaded"},
      {"unknown layer name", R"({"name": "Seg", "children": [{"name": "A", "layer": "Lava"}]})",
       "t.json: Seg/A: layer: unknown layer \"Lava\""},
      {"layer number out of range", R"({"name": "Seg", "layer": 32})",
       "t.json: Seg: layer: layer 32 is outside 0..31"},
      {"unknown object member", R"({"name": "Seg", "postion": [0, 0, 0]})",
       "t.json: Seg: postion: unknown member"},
      {"bad rotation", R"({"name": "Seg", "rotation": {"quat": [0, 0, 0, 0]}})",
       "t.json: Seg: rotation: expected a rotation [x, y, z] in degrees or {\"quat\": [x, y, z, w]}, got an "
       "object"},
      {"child without a name", R"({"name": "Seg", "children": [{"tag": "X"}]})",
       "t.json: Seg/GameObject: name: missing"},
      {"copy of another prefab", R"({"name": "Seg", "children": [{"prefab": "Coin"}]})",
       "t.json: Seg: prefab: copies of other prefabs (\"Coin\") can only be placed in scenes"},
      {"nesting too deep", Nested(100000), "t.json: nested deeper than 64 levels at line 1", false},
      {"root without a name", R"({"tag": "X"})", "t.json: name: missing", false},
      {"root is not an object", "[1, 2]", "t.json: expected an object description, got a list of 2", false},
  };
  for (const Case& c : cases) {
    World w;
    PrefabLibrary l(w);
    bool loaded = l.AddText("t.json", c.text);
    // Dangling paths and missing prefabs must be in the list before it is compared, so references
    // are settled first. It is called for refused texts too, where it must add no second line.
    l.ResolveReferences();
    // Comparing with a list of one also proves that a single mistake does not set off further
    // errors.
    EXPECT_EQ(Lines(l.errors()), std::vector<std::string>{c.line}) << c.what;
    EXPECT_EQ(loaded, c.loads) << c.what;
    EXPECT_EQ(l.Get("Seg") != nullptr, c.loads) << c.what;
  }
}

// Several problems of one object: unknown members in key order, then the header, the shorthands and
// the component list, as the members are read.
TEST_F(PrefabReaderTest, TheProblemsOfOneObjectComeInReadingOrder) {
  World w;
  PrefabLibrary l(w);
  // "alpha" is reported before "zeta" although it comes later in the text, because the parsed
  // object keeps its keys sorted. Likewise the collider's problems precede those of "components",
  // which the text lists first. "extra" sits beside "fields" and not inside it, so its line names
  // the entry by its index, components[1].
  l.AddText("t.json", R"({"name": "Seg", "zeta": 1, "tag": 3, "mesh": 5, "alpha": 2, "scale": [1],
      "components": [{"type": "Nope"}, {"type": "Track", "extra": 1, "fields": {"lenght": 3}}],
      "collider": {"type": "box", "enabled": 3, "type2": 0}, "children": [{"prefab": 7}]})");
  EXPECT_EQ(Lines(l.errors()), (std::vector<std::string>{
                                   "t.json: Seg: alpha: unknown member",
                                   "t.json: Seg: zeta: unknown member",
                                   "t.json: Seg: tag: expected a text, got 3",
                                   "t.json: Seg: scale: expected a 3-vector [x, y, z], got a list of 1",
                                   "t.json: Seg: mesh: expected an object of MeshRenderer fields, got 5",
                                   "t.json: Seg: BoxCollider.enabled: expected a switch, got 3",
                                   "t.json: Seg: BoxCollider.type2: unknown field",
                                   "t.json: Seg: Nope: unknown component type",
                                   "t.json: Seg: components[1].extra: unknown member",
                                   "t.json: Seg: Track.lenght: unknown field",
                                   "t.json: Seg: prefab: expected a prefab name, got 7",
                               }));
}

TEST_F(PrefabReaderTest, BadValuesKeepTheirDefaultsAndEveryErrorIsCollected) {
  // Four values are bad: the length, the second lane, the second marker and the target. "count"
  // and "label" stand among them to show that reading goes on after an error.
  Track* t = LoadTrack(R"("length": true, "count": 9, "lanes": [1, "x"], "markers": ["A", "Missing"],
                          "target": "Nowhere", "label": "kept")");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(lib.errors().size(), 4u) << ::testing::PrintToString(Lines(lib.errors()));
  // 10 is the value Track starts with; a refused value leaves it in place.
  EXPECT_EQ(t->length, 10.0f);
  EXPECT_EQ(t->lanes, std::vector<int>{7});  // a list with a bad element is not half written
  // "A" exists, yet the list stays empty: one reference that cannot be found drops the whole list,
  // as with the lanes.
  EXPECT_TRUE(t->markers.empty());
  EXPECT_EQ(t->target, nullptr);
  EXPECT_EQ(t->count, 9);
  EXPECT_EQ(t->label, "kept");
}

TEST_F(PrefabReaderTest, MalformedJsonReportsTheLineAndLoadsNothing) {
  struct Case {
    const char* text;
    int line;
  } cases[] = {
      {"{\n  \"name\": \"Seg\",\n  \"tag\" \"X\"\n}", 3},
      {"{\n  \"name\": \"Seg\",\n  \"children\": [\n", 4},
      {"{\"name\": \"Seg\"}\n\ntrailing", 3},
      {"", 1},
  };
  for (const Case& c : cases) {
    World w;
    PrefabLibrary l(w);
    EXPECT_FALSE(l.AddText("bad.json", c.text));
    // Asserted, since the next line reads the first error and would be out of bounds on an empty
    // list.
    ASSERT_EQ(l.errors().size(), 1u) << c.text;
    const ContentError& e = l.errors()[0];
    EXPECT_EQ(e.line, c.line) << c.text;
    // Fixes the start of the line up to the colon; what follows describes the syntax error and is
    // left open.
    EXPECT_EQ(e.Line().rfind("bad.json: malformed JSON at line " + std::to_string(c.line) + ": ", 0), 0u)
        << e.Line();
    // A refused text must leave nothing behind: no prefab under any name, and no half-built object
    // in the world.
    EXPECT_EQ(l.size(), 0u);
    EXPECT_EQ(w.objectCount(), 0u);
  }
}

}  // namespace
}  // namespace vt
