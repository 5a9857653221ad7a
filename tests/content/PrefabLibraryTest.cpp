// Loading a folder of prefabs, prefab references, and copies of loaded templates.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/ContentFile.h"
#include "engine/content/PrefabLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/content/TestComponents.h"

namespace vt {
namespace {

using test::FakeBody;
using test::FakeBox;
using test::FakeMesh;
using test::FakeSphere;
using test::Track;

const std::filesystem::path kFixtures = std::filesystem::path(VT_CONTENT_DIR) / "test-fixtures" / "prefabs";

std::string AllLines(const PrefabLibrary& lib) {
  std::string s;
  for (const ContentError& e : lib.errors()) s += e.Line() + "\n";
  return s;
}

TEST(PrefabLibraryTest, LoadsTheFixtureTreeWithItsReferences) {
  World world;
  PrefabLibrary lib(world);
  // Seg_Test.json sorts before pickups/Coin.json, so its prefab reference is read before Coin exists.
  EXPECT_EQ(lib.LoadFolder(kFixtures), 2);
  EXPECT_TRUE(lib.errors().empty()) << AllLines(lib);
  EXPECT_EQ(lib.Names(), (std::vector<std::string>{"Coin", "Seg_Test"}));
  EXPECT_EQ(lib.FileOf("Coin"), (kFixtures / "pickups/Coin.json").generic_string());

  GameObject* seg = lib.Get("Seg_Test");
  GameObject* coin = lib.Get("Coin");
  ASSERT_TRUE(seg && coin);
  EXPECT_TRUE(seg->isTemplate());
  EXPECT_EQ(world.roots().size(), 0u);  // templates stay out of the scene
  EXPECT_EQ(seg->tag(), "Terrain");
  EXPECT_EQ(seg->layer(), 8);
  GameObject* blocker = seg->FindByPath("Blocker");
  GameObject* coins = seg->FindByPath("Coins");
  GameObject* c1 = seg->FindByPath("Coins/C1");
  GameObject* c2 = seg->FindByPath("Coins/C2");
  ASSERT_TRUE(blocker && coins && c1 && c2);
  EXPECT_EQ(blocker->layer(), 9);
  EXPECT_EQ(blocker->transform().localScale(), Vec3(2, 3, 1));
  EXPECT_EQ(blocker->GetComponent<FakeMesh>()->color, (Color{1, 0.8f, 0, 1}));
  EXPECT_TRUE(blocker->GetComponent<FakeBox>()->isTrigger);
  EXPECT_FALSE(blocker->GetComponent<FakeBody>()->useGravity);
  EXPECT_FALSE(coins->activeSelf());
  EXPECT_EQ(c2->transform().localPosition(), Vec3(0, 1, 5));

  auto* t = seg->GetComponent<Track>();
  auto* inner = coins->GetComponent<Track>();
  ASSERT_TRUE(t && inner);
  EXPECT_EQ(t->length, 60.0f);
  EXPECT_EQ(t->target, c2);
  EXPECT_EQ(t->box, blocker->GetComponent<FakeBox>());
  EXPECT_EQ(t->peer, inner);
  EXPECT_EQ(t->markers, (std::vector<GameObject*>{c1, c2, seg}));
  EXPECT_FLOAT_EQ(t->jump.Evaluate(0.5f), 1.0f);
  EXPECT_EQ(t->jump.keys.size(), 3u);
  EXPECT_EQ(t->coin.ptr, coin);
  ASSERT_EQ(t->spawns.size(), 2u);
  EXPECT_EQ(t->spawns[0].ptr, coin);
  EXPECT_EQ(t->spawns[1].name, "sounds/coin");
  EXPECT_EQ(t->spawns[1].ptr, nullptr);
  EXPECT_FALSE(inner->enabled());
  EXPECT_EQ(inner->target, seg);
  EXPECT_EQ(coin->GetComponent<FakeSphere>()->radius, 0.4f);
}

TEST(PrefabLibraryTest, CopiesPointIntoThemselvesAndKeepOutsideReferences) {
  World world;
  PrefabLibrary lib(world);
  ASSERT_EQ(lib.LoadFolder(kFixtures), 2);
  GameObject* seg = lib.Get("Seg_Test");
  GameObject* a = lib.Instantiate("Seg_Test");
  GameObject* b = lib.Instantiate("Seg_Test");
  ASSERT_TRUE(a && b);
  EXPECT_FALSE(a->isTemplate());
  EXPECT_EQ(world.roots(), (std::vector<GameObject*>{a, b}));
  for (GameObject* copy : {a, b}) {
    auto* t = copy->GetComponent<Track>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->length, 60.0f);
    EXPECT_EQ(t->lengthAtAwake, 60.0f);  // woke with the loaded values
    EXPECT_EQ(t->target, copy->FindByPath("Coins/C2"));
    EXPECT_EQ(t->targetAtAwake, t->target);
    EXPECT_EQ(t->box, copy->FindByPath("Blocker")->GetComponent<FakeBox>());
    EXPECT_EQ(t->peer, copy->FindByPath("Coins")->GetComponent<Track>());
    ASSERT_EQ(t->markers.size(), 3u);
    for (GameObject* m : t->markers) EXPECT_TRUE(m->IsDescendantOf(*copy));
    EXPECT_EQ(t->peer->target, copy);
    EXPECT_EQ(t->coin.ptr, lib.Get("Coin"));  // another prefab: still the template
    EXPECT_FALSE(copy->FindByPath("Coins")->activeInHierarchy());
  }
  EXPECT_EQ(seg->GetComponent<Track>()->target, seg->FindByPath("Coins/C2"));  // template untouched
  EXPECT_EQ(lib.Instantiate("NoSuchPrefab"), nullptr);
}

class TempFolder {
 public:
  // One folder per test: the tests of this file run side by side as separate processes.
  TempFolder()
      : path_(
            std::filesystem::path(VT_BINARY_DIR) /
            ("content-test-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  void Write(const std::string& rel, const std::string& text) const {
    std::filesystem::create_directories((path_ / rel).parent_path());
    std::ofstream(path_ / rel) << text;
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

TEST(PrefabLibraryTest, FolderIsReadRecursivelyInPathOrderAndRepeatedNamesAreRejected) {
  TempFolder dir;
  dir.Write("b/Dup.json", R"({"name": "X", "tag": "from b"})");
  dir.Write("a/Dup.json", R"({"name": "X", "tag": "from a"})");
  dir.Write("a/deep/Other.json", R"({"name": "Other", "components": [{"type": "Track", "fields":
    {"coin": {"prefab": "X"}}}]})");
  dir.Write("readme.txt", "not a prefab {");
  World world;
  PrefabLibrary lib(world);
  EXPECT_EQ(lib.LoadFolder(dir.path()), 2);
  const std::string base = dir.path().generic_string();
  ASSERT_EQ(lib.errors().size(), 1u) << AllLines(lib);
  EXPECT_EQ(lib.errors()[0].Line(),
            base + "/b/Dup.json: X: a prefab of this name is already loaded from " + base + "/a/Dup.json");
  EXPECT_EQ(lib.Get("X")->tag(), "from a");
  EXPECT_EQ(lib.Get("Other")->GetComponent<Track>()->coin.ptr, lib.Get("X"));
  world.Step(0.02f);
  EXPECT_EQ(world.objectCount(), 2u);  // the rejected template is freed

  PrefabLibrary none(world);
  EXPECT_EQ(none.LoadFolder(dir.path() / "missing"), 0);
  ASSERT_EQ(none.errors().size(), 1u);
  EXPECT_EQ(none.errors()[0].Line(), base + "/missing: no such folder");
}

// Many files, good, malformed, with unknown components, repeated names and references to later files:
// the folder gives the same prefabs, objects and errors, in the same order, as the files added one by
// one in path order.
TEST(PrefabLibraryTest, AFolderLoadsAsItsFilesAddedOneByOne) {
  TempFolder dir;
  for (int i = 0; i < 60; ++i) {
    const std::string name = "P" + std::to_string(i % 50);  // the last ten repeat a name
    std::string text = R"({"name": ")" + name + R"(", "children": [{"name": "C"}], "components": [)";
    if (i % 7 == 0) text += R"({"type": "NoSuchComponent"}, )";
    text +=
        R"({"type": "Track", "fields": {"coin": {"prefab": "P)" + std::to_string((i + 13) % 70) + R"("}}}]})";
    if (i % 9 == 4) text = "{\"name\": \"broken\",\n \"tag\": }";
    dir.Write("sub" + std::to_string(i % 4) + "/f" + std::to_string(100 + i) + ".json", text);
  }
  World folderWorld, oneByOneWorld;
  PrefabLibrary folder(folderWorld), oneByOne(oneByOneWorld);
  const int loaded = folder.LoadFolder(dir.path());
  std::vector<ContentError> listing;
  int added = 0;
  for (const auto& f : ContentFile::List(dir.path(), ".json", true, listing))
    added += oneByOne.AddFile(f, (dir.path() / f.lexically_relative(dir.path())).generic_string()) ? 1 : 0;
  oneByOne.ResolveReferences();

  EXPECT_EQ(loaded, added);
  EXPECT_GT(loaded, 30);
  EXPECT_EQ(folder.Names(), oneByOne.Names());
  EXPECT_EQ(AllLines(folder), AllLines(oneByOne));
  EXPECT_NE(AllLines(folder).find("malformed JSON at line 2"), std::string::npos) << AllLines(folder);
  EXPECT_EQ(folderWorld.objectCount(), oneByOneWorld.objectCount());
  // Which prefab a reference points at, by name, so the two libraries can be compared.
  auto target = [](const PrefabLibrary& lib, const void* ptr) {
    for (const std::string& n : lib.Names())
      if (lib.Get(n) == ptr) return n;
    return std::string(ptr ? "?" : "");
  };
  for (const std::string& name : folder.Names()) {
    const Track* a = folder.Get(name)->GetComponent<Track>();
    const Track* b = oneByOne.Get(name)->GetComponent<Track>();
    ASSERT_TRUE(a && b) << name;
    EXPECT_EQ(target(folder, a->coin.ptr), target(oneByOne, b->coin.ptr)) << name;
  }
}

// Folders loaded together: the same prefabs and errors in the same order as one folder after the
// other, with a folder's references settled before the next is read (a reference to a later folder
// stays dangling) and a missing folder reported in its turn.
TEST(PrefabLibraryTest, FoldersLoadTogetherAsOneAfterTheOther) {
  TempFolder dir;
  auto prefab = [](const std::string& name, const std::string& coin) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Track", "fields": {"coin": {"prefab": ")" +
           coin + R"("}}}]})";
  };
  dir.Write("first/A.json", prefab("A", "B"));  // B comes in the next folder
  dir.Write("first/Bad.json", "{\"name\": ");
  for (int i = 0; i < 20; ++i)
    dir.Write("second/B" + std::to_string(i) + ".json", prefab(i ? "B" + std::to_string(i) : "B", "A"));
  dir.Write("second/Z.json", prefab("A", "B"));  // a name the first folder has
  const std::vector<std::filesystem::path> folders = {dir.path() / "first", dir.path() / "missing",
                                                      dir.path() / "second"};
  World togetherWorld, inTurnWorld;
  PrefabLibrary together(togetherWorld), inTurn(inTurnWorld);
  const int loaded = together.LoadFolders(folders);
  int loadedInTurn = 0;
  for (const auto& f : folders) loadedInTurn += inTurn.LoadFolder(f);

  EXPECT_EQ(loaded, loadedInTurn);
  EXPECT_EQ(loaded, 21);
  EXPECT_EQ(together.Names(), inTurn.Names());
  EXPECT_EQ(AllLines(together), AllLines(inTurn));
  EXPECT_NE(AllLines(together).find("no prefab named \"B\" is loaded"), std::string::npos)
      << AllLines(together);
  EXPECT_EQ(together.Get("A")->GetComponent<Track>()->coin.ptr, nullptr);
  EXPECT_EQ(together.Get("B")->GetComponent<Track>()->coin.ptr, together.Get("A"));
  EXPECT_EQ(togetherWorld.objectCount(), inTurnWorld.objectCount());
}

}  // namespace
}  // namespace vt
