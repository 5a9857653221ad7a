// Objects, transforms, lifecycle order, copies of templates and destruction.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace vt {
namespace {

std::vector<std::string> g_log;

class Probe : public Behaviour<Probe> {
  VT_COMPONENT(Probe)
 public:
  std::string label = "p";
  void Awake() override { g_log.push_back(label + ".Awake"); }
  void OnEnable() override { g_log.push_back(label + ".OnEnable"); }
  void Start() override { g_log.push_back(label + ".Start"); }
  void FixedUpdate() override { g_log.push_back(label + ".Fixed"); }
  void Update() override { g_log.push_back(label + ".Update"); }
  void LateUpdate() override { g_log.push_back(label + ".Late"); }
  void OnDisable() override { g_log.push_back(label + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(label + ".OnDestroy"); }
  static void Reflect(TypeBuilder<Probe>& t) { t.field("label", &Probe::label); }
};

class Linker : public Behaviour<Linker> {
  VT_COMPONENT(Linker)
 public:
  GameObject* target = nullptr;
  Linker* peer = nullptr;
  std::vector<GameObject*> list;
  int value = 0;
  static void Reflect(TypeBuilder<Linker>& t) {
    t.field("target", &Linker::target)
        .field("peer", &Linker::peer)
        .field("list", &Linker::list)
        .field("value", &Linker::value);
  }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  World world;
};

TEST_F(SceneTest, LifecycleOrderAcrossAFrameWithFixedSteps) {
  GameObject* g = world.CreateObject("A");
  g->AddComponent<Probe>();
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  g_log.clear();
  // 0.05 s of game time: two fixed steps of 0.02 s, in front of Update and LateUpdate.
  world.Step(0.05f);
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.Start", "p.Fixed", "p.Fixed", "p.Update", "p.Late"}));
  g_log.clear();
  world.Step(0.01f);  // accumulator 0.06 - 0.04 = 0.02: one more fixed step
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.Fixed", "p.Update", "p.Late"}));
  g_log.clear();
  world.Destroy(g);
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.OnDisable"}));
  EXPECT_EQ(world.objectCount(), 1u);  // still there until the frame ends
  world.Step(0.016f);
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.OnDisable", "p.OnDestroy"}));
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(SceneTest, InactiveObjectsSleepUntilActivated) {
  GameObject* root = world.CreateObject("Root");
  GameObject* child = world.CreateObject("Child", root);
  root->SetActive(false);
  child->AddComponent<Probe>()->label = "c";  // label set after Awake would be too late; check the count
  EXPECT_TRUE(g_log.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  world.Step(0.02f);
  EXPECT_TRUE(g_log.empty());
  root->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  g_log.clear();
  world.Step(0.02f);
  EXPECT_EQ(g_log.front(), "c.Start");
  g_log.clear();
  child->GetComponent<Probe>()->setEnabled(false);
  world.Step(0.02f);
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(SceneTest, FindChildIsDepthFirstInChildOrder) {
  // Root: A(A1(X#deep)), X#shallow. Depth-first finds A's X before Root's direct X.
  GameObject* root = world.CreateObject("Root");
  GameObject* a = world.CreateObject("A", root);
  GameObject* a1 = world.CreateObject("A1", a);
  GameObject* deep = world.CreateObject("X", a1);
  GameObject* shallow = world.CreateObject("X", root);
  EXPECT_EQ(root->FindChild("X"), deep);
  EXPECT_NE(root->FindChild("X"), shallow);
  EXPECT_EQ(root->FindChild("A1"), a1);
  EXPECT_EQ(root->FindChild("Root"), nullptr);  // only descendants
  EXPECT_EQ(root->FindChild("missing"), nullptr);
  EXPECT_EQ(root->Find("A/A1/X"), deep);
  EXPECT_EQ(root->Find("A/X"), nullptr);  // path parts are direct children
  EXPECT_EQ(world.Find("Root/X"), shallow);
  EXPECT_EQ(a1->Path(), "Root/A/A1");
}

TEST_F(SceneTest, TransformParentingKeepsOrResetsTheWorldPose) {
  GameObject* p = world.CreateObject("P");
  p->transform().setLocalPosition({10, 0, 0});
  p->transform().setLocalEulerAngles({0, 90, 0});
  p->transform().setLocalScale({2, 2, 2});
  GameObject* c = world.CreateObject("C");
  c->transform().setPosition({10, 0, 5});
  c->SetParent(p, true);
  Vec3 w = c->transform().position();
  EXPECT_NEAR(w.x, 10, 1e-4);
  EXPECT_NEAR(w.z, 5, 1e-4);
  Vec3 l = c->transform().localPosition();  // 5 forward in the world is -2.5 along the parent's x
  EXPECT_NEAR(l.x, -2.5f, 1e-4);
  EXPECT_NEAR(l.z, 0, 1e-4);

  GameObject* d = world.CreateObject("D");
  d->transform().setLocalPosition({0, 0, 1});
  d->SetParent(p, false);
  Vec3 dw = d->transform().position();  // local (0,0,1) under a 90° turn and scale 2
  EXPECT_NEAR(dw.x, 12, 1e-4);
  EXPECT_NEAR(dw.z, 0, 1e-4);
  // Moving the parent moves the child and bumps its change stamp.
  uint64_t stamp = d->transform().changeStamp();
  p->transform().setLocalPosition({0, 0, 0});
  EXPECT_GT(d->transform().changeStamp(), stamp);
  EXPECT_NEAR(d->transform().position().x, 2, 1e-4);
  // A parent cannot become its own descendant's child.
  p->SetParent(d);
  EXPECT_EQ(p->parent(), nullptr);
}

// World values are kept between changes; each kind of change above must still reach them.
TEST_F(SceneTest, CachedWorldRotationAndInverseFollowEveryChangeAbove) {
  GameObject* top = world.CreateObject("Top");
  GameObject* mid = world.CreateObject("Mid", top);
  GameObject* leaf = world.CreateObject("Leaf", mid);
  leaf->transform().setLocalPosition({1, 0, 0});
  auto yaw = [&] { return leaf->transform().eulerAngles().y; };
  auto local = [&](Vec3 p) { return leaf->transform().InverseTransformPoint(p); };
  EXPECT_NEAR(yaw(), 0, 1e-3);
  top->transform().setLocalPosition({0, 0, 7});  // a move alone keeps the rotation
  EXPECT_NEAR(yaw(), 0, 1e-3);
  EXPECT_NEAR(local({1, 0, 7}).Length(), 0, 1e-4);
  top->transform().setLocalEulerAngles({0, 90, 0});
  EXPECT_NEAR(yaw(), 90, 1e-3);
  EXPECT_NEAR(local(leaf->transform().position()).Length(), 0, 1e-4);
  mid->transform().SetLocalPositionAndRotation({0, 0, 0}, Quat::Euler({0, 45, 0}));
  EXPECT_NEAR(yaw(), 135, 1e-3);
  GameObject* other = world.CreateObject("Other");
  other->transform().setLocalEulerAngles({0, -30, 0});
  mid->SetParent(other, false);  // a new parent brings its own rotation
  EXPECT_NEAR(yaw(), 15, 1e-3);
  EXPECT_NEAR(local(leaf->transform().position()).Length(), 0, 1e-4);

  // Stamps count the changes up the chain: a subtree taken from a parent that moved often to a new
  // one that never did must still count up, or its kept world values would pass for fresh.
  for (int i = 0; i < 50; ++i) other->transform().setLocalPosition({0, float(i), 0});
  uint64_t before = leaf->transform().changeStamp();
  GameObject* fresh = world.CreateObject("Fresh");
  fresh->transform().setLocalPosition({100, 0, 0});
  mid->SetParent(fresh, false);
  EXPECT_GT(leaf->transform().changeStamp(), before);
  EXPECT_NEAR(leaf->transform().position().x, 100 + std::cos(45 * kDeg2Rad), 1e-3);
  EXPECT_NEAR(yaw(), 45, 1e-3);
}

TEST(MathTest, EulerRoundTripsAndDirections) {
  for (Vec3 e : {Vec3{0, 0, 0}, Vec3{30, 45, 60}, Vec3{10, 200, 350}, Vec3{80, 10, 20}}) {
    Quat q = Quat::Euler(e);
    Quat back = Quat::Euler(q.EulerAngles());
    EXPECT_LT(Quat::Angle(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
  }
  Vec3 f = Quat::Euler(0, 90, 0) * Vec3::Forward();
  EXPECT_NEAR(f.x, 1, 1e-5);
  Quat look = Quat::LookRotation({0, 0, -1});
  EXPECT_NEAR((look * Vec3::Forward()).z, -1, 1e-5);
  Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(10, 20, 30), {2, 3, 4});
  Vec3 p = m.Inverse().MultiplyPoint(m.MultiplyPoint({5, -6, 7}));
  EXPECT_NEAR(p.x, 5, 1e-3);
  EXPECT_NEAR(p.y, -6, 1e-3);
  EXPECT_NEAR(p.z, 7, 1e-3);
}

TEST_F(SceneTest, TemplateCopyPointsInternalReferencesIntoTheCopy) {
  GameObject* outside = world.CreateObject("Outside");
  GameObject* tpl = world.CreateTemplate("Tpl");
  GameObject* arm = world.CreateObject("Arm", tpl);  // a child of a template is a template
  GameObject* hand = world.CreateObject("Hand", arm);
  arm->setTag("Limb");
  arm->setLayer(9);
  hand->SetActive(false);
  auto* probe = tpl->AddComponent<Probe>();
  probe->label = "tpl";
  auto* l1 = tpl->AddComponent<Linker>();
  auto* l2 = hand->AddComponent<Linker>();
  l1->target = hand;
  l1->peer = l2;
  l1->list = {arm, outside, hand};
  l1->value = 7;
  l2->target = outside;
  EXPECT_TRUE(arm->isTemplate());
  EXPECT_TRUE(g_log.empty()) << "templates never wake";

  GameObject* copy = world.Instantiate(*tpl);
  EXPECT_FALSE(copy->isTemplate());
  EXPECT_EQ(g_log, (std::vector<std::string>{"tpl.Awake", "tpl.OnEnable"}));
  GameObject* cArm = copy->FindChild("Arm");
  GameObject* cHand = copy->FindChild("Hand");
  ASSERT_NE(cArm, nullptr);
  ASSERT_NE(cHand, nullptr);
  EXPECT_NE(cHand, hand);
  EXPECT_EQ(cArm->tag(), "Limb");
  EXPECT_EQ(cArm->layer(), 9);
  EXPECT_FALSE(cHand->activeSelf());
  auto* c1 = copy->GetComponent<Linker>();
  auto* c2 = cHand->GetComponent<Linker>();
  ASSERT_NE(c1, nullptr);
  ASSERT_NE(c2, nullptr);
  EXPECT_EQ(c1->value, 7);
  EXPECT_EQ(c1->target, cHand);
  EXPECT_EQ(c1->peer, c2);
  EXPECT_EQ(c1->list, (std::vector<GameObject*>{cArm, outside, cHand}));
  EXPECT_EQ(c2->target, outside) << "references outside the tree are kept";
  EXPECT_EQ(l1->target, hand) << "the template is untouched";
  EXPECT_EQ(copy->GetComponent<Probe>()->label, "tpl");
}

// Hides another object from its own Update, as the track does with segments it recycles.
class Hider : public Behaviour<Hider> {
  VT_COMPONENT(Hider)
 public:
  GameObject* target = nullptr;
  bool show = false;
  void Update() override {
    if (target) target->SetActive(show);
  }
};

TEST_F(SceneTest, HidingAndShowingMidFrameSkipsAndResumesPerFrameCalls) {
  GameObject* a = world.CreateObject("A");
  auto* hider = a->AddComponent<Hider>();
  GameObject* b = world.CreateObject("B");
  b->AddComponent<Probe>()->label = "b";
  hider->target = b;
  hider->show = true;
  world.clock().fixedDeltaTime = 1000;  // no fixed steps in this test
  world.Step(0.01f);                    // starts
  g_log.clear();
  hider->show = false;
  world.Step(0.01f);  // A hides B before B's turn: no Update, no LateUpdate
  EXPECT_EQ(g_log, (std::vector<std::string>{"b.OnDisable"}));
  g_log.clear();
  world.Step(0.01f);
  EXPECT_TRUE(g_log.empty());
  hider->show = true;
  world.Step(0.01f);  // shown again during the frame: calls resume on the next frame, once each
  EXPECT_EQ(g_log, (std::vector<std::string>{"b.OnEnable"}));
  g_log.clear();
  world.Step(0.01f);
  EXPECT_EQ(g_log, (std::vector<std::string>{"b.Update", "b.Late"}));
  EXPECT_EQ(world.componentCount(), 2u);
}

// A step a class has only through its base class.
class Stepper : public Component {
 public:
  std::string label = "s";
  void Update() override { g_log.push_back(label + ".Update"); }
};
class InheritedStep : public Behaviour<InheritedStep, Stepper> {
  VT_COMPONENT(InheritedStep)
};
class LateOnly : public Behaviour<LateOnly> {
  VT_COMPONENT(LateOnly)
 public:
  void LateUpdate() override { g_log.push_back("l.Late"); }
};

// Each per-frame step reaches the components that have it, also through a base class, in the order
// they were enabled; one enabled later comes after them.
TEST_F(SceneTest, PerFrameStepsReachWhoHasThemInOrder) {
  world.clock().fixedDeltaTime = 1000;
  GameObject* g = world.CreateObject("A");
  g->AddComponent<InheritedStep>()->label = "i";
  g->AddComponent<LateOnly>();
  g->AddComponent<Probe>()->label = "a";
  world.Step(0.01f);
  g_log.clear();
  world.Step(0.01f);
  EXPECT_EQ(g_log, (std::vector<std::string>{"i.Update", "a.Update", "l.Late", "a.Late"}));
  world.CreateObject("B")->AddComponent<Probe>()->label = "b";
  world.Step(0.01f);
  g_log.clear();
  world.Step(0.01f);
  EXPECT_EQ(g_log,
            (std::vector<std::string>{"i.Update", "a.Update", "b.Update", "l.Late", "a.Late", "b.Late"}));
}

TEST_F(SceneTest, DestroyingAParentAfterItsChildFreesBothOnce) {
  GameObject* p = world.CreateObject("P");
  GameObject* c = world.CreateObject("C", p);
  c->AddComponent<Probe>()->label = "c";
  g_log.clear();
  world.Destroy(c);
  world.Destroy(p);
  world.Step(0.016f);
  EXPECT_EQ(world.objectCount(), 0u);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "c.OnDestroy"), 1);
}

// Lets go of an object it made elsewhere in the scene when it goes, as a runner's shadow does.
class Releaser : public Behaviour<Releaser> {
  VT_COMPONENT(Releaser)
 public:
  GameObject* made = nullptr;
  void OnDestroy() override {
    if (!made) return;
    g_log.push_back("release " + made->name());
    world().Destroy(made);
  }
};

TEST_F(SceneTest, OnDestroyMayLetGoOfAnObjectDestroyedInTheSameBatch) {
  // The made object's tree is freed first in the frame's batch (the queue runs from its end), and
  // at the World's teardown every tree goes at once: the releaser must still find it whole.
  for (bool teardown : {false, true}) {
    g_log.clear();
    auto w = std::make_unique<World>();
    GameObject* holder = w->CreateObject("Holder");
    GameObject* page = w->CreateObject("Page");
    holder->AddComponent<Releaser>()->made = w->CreateObject("Shadow", page);
    w->Step(0.016f);
    if (teardown) {
      w.reset();
    } else {
      w->Destroy(holder);
      w->Destroy(page);
      w->Step(0.016f);
      EXPECT_EQ(w->objectCount(), 0u);
    }
    EXPECT_EQ(g_log, (std::vector<std::string>{"release Shadow"})) << (teardown ? "teardown" : "frame");
  }
}

}  // namespace
}  // namespace vt
