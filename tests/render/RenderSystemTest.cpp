#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderGroup.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WorldBend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using vt::bench::g_allocations;

namespace vt {
namespace {

// An overlay of one quad.
struct OnePanel : Overlay {
  void Draw2D(Renderer& r) override {
    Quad2D q;
    q.rect = {10, 10, 50, 20};
    r.DrawQuad(q);
  }
};

class RenderScene : public ::testing::Test {
 protected:
  RenderScene() {
    null.SetViewport(640, 360);
    EXPECT_TRUE(null.Init());
    system = std::make_unique<RenderSystem>(world, null);
    camera = world.CreateObject("cam");
    camera->setTag("MainCamera");
    camera->AddComponent<Camera>();
  }

  MeshRenderer* Add(const std::string& mesh, Vec3 pos, Color c = {}, GameObject* parent = nullptr) {
    GameObject* o = world.CreateObject(mesh, parent);
    o->transform().setPosition(pos);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->color = c;
    return r;
  }

  const RenderStats& Frame() {
    system->Render();
    return system->stats();
  }

  World world;  // declared first: goes last
  NullRenderer null;
  std::unique_ptr<RenderSystem> system;
  GameObject* camera = nullptr;
};

TEST_F(RenderScene, ThousandsOfRepeatedMeshesDrawInOneBatchPerMeshAndTexture) {
  // 3000 pieces over ten shapes and two textures, every one its own colour, all at a middling depth
  // (32 to 67 ahead): 20 batches.
  std::vector<uint8_t> px(4 * 4 * 4, 200);
  ASSERT_NE(null.CreateTexture(4, 4, TextureFormat::RGBA8, px.data(), "brick"), 0u);
  auto names = MeshData::BuiltinNames();
  int64_t triangles = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string mesh(names[size_t(i) % names.size()]);
    float x = float(i % 30) - 15, z = 32 + float(i / 30) * 0.35f;
    MeshRenderer* r = Add(mesh, {x, float(i % 7) - 3, z}, Color{float(i % 10) / 10, 0.5f, 0.5f, 1});
    if ((i / 10) % 2) r->texture.name = "brick";
    triangles += null.mesh(null.FindMesh(mesh))->triangleCount;
  }
  system->culling = false;
  system->detailTolerance = 0;  // full meshes only: coarser levels would be batches of their own
  const RenderStats& s = Frame();
  EXPECT_EQ(s.batches, 20);
  EXPECT_EQ(s.drawCalls, 21);  // and the sky
  EXPECT_EQ(s.instances, 3000);
  EXPECT_EQ(s.triangles, triangles + 1);
  std::set<std::pair<MeshId, TextureId>> keys;
  for (const auto& b : null.batches()) EXPECT_TRUE(keys.insert({b.mesh, b.texture}).second) << "batch split";
}

// A 640 x 360 view with a 60 degree field: one unit at distance d spans about 312 / d pixels. The
// sphere's levels stray 0.027, 0.055 and 0.105 of its size; the tolerance is half a pixel.
TEST_F(RenderScene, ASphereSeenSmallDrawsTheCoarsestLevelWithinHalfAPixel) {
  struct Case {
    float distance, size, tolerance;
    int triangles;
  };
  for (Case c : {Case{10, 1, 0.5f, 440},
                 {20, 1, 0.5f, 168},
                 {40, 1, 0.5f, 80},
                 {80, 1, 0.5f, 36},
                 {10, 0.1f, 0.5f, 36},
                 {80, 4, 0.5f, 168},
                 {1, 4, 0.5f, 440},
                 {80, 1, 0, 440}}) {
    MeshRenderer* r = Add("sphere", {0, 0, c.distance});
    r->transform().setLocalScale(Vec3{1, 1, 1} * c.size);
    system->detailTolerance = c.tolerance;
    EXPECT_EQ(Frame().triangles - 1, c.triangles) << "size " << c.size << " at " << c.distance;
    world.Destroy(&r->gameObject());
    world.Step(0.02f);
  }
}

// The bend moves points by how far ahead they are, so a ground plane needs cuts only across its
// length; turned about y it needs them across its width; standing up facing the camera, none.
TEST_F(RenderScene, APlaneKeepsOnlyTheCutsTheBendNeeds) {
  struct Case {
    Vec3 turn;  // degrees
    bool bent;
    int triangles;
  };
  for (Case c : {Case{{0, 0, 0}, true, 16},
                 {{0, 90, 0}, true, 16},
                 {{0, 30, 0}, true, 128},
                 {{90, 0, 0}, true, 2},
                 {{0, 30, 0}, false, 2}}) {
    system->settings().bend.enabled = c.bent;
    system->settings().bend.bendY = -0.002f;
    MeshRenderer* r = Add("plane", {0, -2, 30});
    r->transform().setLocalScale({10, 1, 10});
    r->transform().setLocalRotation(Quat::Euler(c.turn));
    system->culling = false;  // the test is not about what is in view
    EXPECT_EQ(Frame().triangles - 1, c.triangles) << c.turn.x << " " << c.turn.y << (c.bent ? " bent" : "");
    world.Destroy(&r->gameObject());
    world.Step(0.02f);
  }
}

TEST_F(RenderScene, OnlyActiveEnabledRenderersDraw) {
  GameObject* group = world.CreateObject("group");
  MeshRenderer* a = Add("box", {0, 0, 10});
  MeshRenderer* b = Add("box", {1, 0, 10}, {}, group);
  MeshRenderer* c = Add("sphere", {2, 0, 10}, {}, group);
  EXPECT_EQ(Frame().instances, 3);

  a->setEnabled(false);
  EXPECT_EQ(Frame().instances, 2);
  group->SetActive(false);
  EXPECT_EQ(Frame().instances, 0);
  group->SetActive(true);
  a->setEnabled(true);
  EXPECT_EQ(Frame().instances, 3);

  world.Destroy(&b->gameObject());
  world.Destroy(c);
  world.Step(0.016f);  // frees them at the end of the frame
  EXPECT_EQ(system->rendererCount(), 1);
  EXPECT_EQ(Frame().instances, 1);
}

TEST_F(RenderScene, CopiesOfATemplateDrawAsSeparateRenderers) {
  GameObject* proto = world.CreateTemplate("coin");
  proto->AddComponent<MeshRenderer>()->mesh = "cylinder";
  EXPECT_EQ(Frame().instances, 0);
  std::vector<GameObject*> copies;
  for (int i = 0; i < 3; ++i) copies.push_back(world.Instantiate(*proto, {float(i), 0, 10}, {}));
  EXPECT_EQ(Frame().instances, 3);
  world.Destroy(copies[1]);
  world.Step(0.016f);
  EXPECT_EQ(Frame().instances, 2);
}

TEST(RenderSystem, PicksUpComponentsEnabledBeforeItAndOutlivesNone) {
  World world;
  NullRenderer null;
  ASSERT_TRUE(null.Init());
  GameObject* cam = world.CreateObject("cam");
  cam->AddComponent<Camera>();
  world.CreateObject("box")->AddComponent<MeshRenderer>()->gameObject().transform().setPosition({0, 0, 5});
  GameObject* hidden = world.CreateObject("hidden");
  hidden->AddComponent<MeshRenderer>();
  hidden->SetActive(false);
  {
    RenderSystem rs(world, null);
    EXPECT_EQ(rs.rendererCount(), 1);
    EXPECT_EQ(rs.mainCamera(), cam->GetComponent<Camera>());
    rs.Render();
    EXPECT_EQ(rs.stats().instances, 1);
  }
  // The system is gone: components must not reach back into it.
  hidden->SetActive(true);
  world.Destroy(cam);
  world.Step(0.016f);
  EXPECT_EQ(world.Find<RenderSystem>(), nullptr);
  EXPECT_EQ(Camera::Main(world), nullptr);
}

struct CameraCase {
  const char* name;
  std::vector<std::string> tags;  // in the order the cameras are enabled
  std::vector<bool> enabled;
  int expected;  // index of the main camera, -1 for none
};

class MainCamera : public ::testing::TestWithParam<CameraCase> {};

TEST_P(MainCamera, IsTheFirstEnabledTaggedOneElseTheFirstEnabled) {
  const CameraCase& c = GetParam();
  World world;
  NullRenderer null;
  ASSERT_TRUE(null.Init());
  RenderSystem rs(world, null);
  std::vector<Camera*> cams;
  for (size_t i = 0; i < c.tags.size(); ++i) {
    GameObject* o = world.CreateObject("cam" + std::to_string(i));
    o->setTag(c.tags[i]);
    cams.push_back(o->AddComponent<Camera>());
    cams.back()->setEnabled(c.enabled[i]);
  }
  EXPECT_EQ(Camera::Main(world), c.expected < 0 ? nullptr : cams[size_t(c.expected)]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MainCamera,
    ::testing::Values(CameraCase{"none", {}, {}, -1},
                      CameraCase{"untagged", {"Untagged", "Untagged"}, {true, true}, 0},
                      CameraCase{"tagged_second", {"Untagged", "MainCamera"}, {true, true}, 1},
                      CameraCase{"tagged_disabled", {"Untagged", "MainCamera"}, {true, false}, 0},
                      CameraCase{"first_disabled", {"Untagged", "Untagged"}, {false, true}, 1},
                      CameraCase{"all_disabled", {"MainCamera"}, {false}, -1},
                      CameraCase{
                          "two_tagged", {"Untagged", "MainCamera", "MainCamera"}, {true, true, true}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderScene, TransparentDrawsAfterOpaqueAndTheSkyFarToNear) {
  null.keepInstances = true;
  for (float z : {10.0f, 30.0f, 20.0f}) Add("sphere", {0, 0, z}, {1, 1, 1, 0.5f})->transparent = true;
  Add("box", {0, 0, 40});
  Add("box", {0, 0, 5});
  Frame();
  const auto& batches = null.batches();
  ASSERT_FALSE(batches.empty());
  EXPECT_FALSE(batches.front().transparent);
  EXPECT_FALSE(batches.front().afterSky);
  std::vector<float> order;
  for (const auto& b : batches) {
    EXPECT_EQ(b.transparent, b.afterSky);
    if (b.transparent)
      for (int i = b.first; i < b.first + b.count; ++i)
        order.push_back(null.instances()[size_t(i)].model.m[14]);
  }
  EXPECT_EQ(order, (std::vector<float>{30, 20, 10}));
}

// The depth test can only throw away hidden pixels before shading them if the near things come first.
TEST_F(RenderScene, OpaqueBatchesGoNearestFirstAndNearToFarInside) {
  null.keepInstances = true;
  for (bool sphereNearest : {true, false}) {
    std::vector<GameObject*> made;
    for (float z : {40.0f, 8.0f})
      made.push_back(&Add("box", {0, 0, z + (sphereNearest ? 0 : -6)})->gameObject());
    for (float z : {12.0f, 5.0f}) made.push_back(&Add("sphere", {0, 0, z})->gameObject());
    Frame();
    std::vector<float> firsts;
    for (const auto& b : null.batches()) {
      ASSERT_FALSE(b.transparent);
      firsts.push_back(null.instances()[size_t(b.first)].model.m[14]);
      for (int i = b.first + 1; i < b.first + b.count; ++i)
        EXPECT_LT(null.instances()[size_t(i - 1)].model.m[14], null.instances()[size_t(i)].model.m[14]);
    }
    // A kind's far pieces are a batch of their own, drawn after the other kind's near ones.
    ASSERT_EQ(firsts.size(), 4u);
    EXPECT_TRUE(std::is_sorted(firsts.begin(), firsts.end()))
        << (sphereNearest ? "sphere" : "box") << " nearest";
    EXPECT_EQ(firsts.back(), sphereNearest ? 40 : 34);
    for (GameObject* g : made) world.Destroy(g);
    world.Step(0.02f);
  }
}

// The same things in view keep last frame's order only while it still goes near to far.
TEST_F(RenderScene, AnUnchangedSetIsReorderedWhenDepthsCross) {
  null.keepInstances = true;
  std::vector<MeshRenderer*> boxes;
  for (float z : {10.0f, 20.0f, 30.0f}) boxes.push_back(Add("box", {0, 0, z}));
  auto depths = [&] {
    Frame();
    std::vector<float> z;
    for (const auto& in : null.instances()) z.push_back(in.model.m[14]);
    return z;
  };
  EXPECT_EQ(depths(), (std::vector<float>{10, 20, 30}));
  boxes[0]->transform().setPosition({0, 0, 40});
  boxes[2]->transform().setPosition({0, 0, 5});
  EXPECT_EQ(depths(), (std::vector<float>{5, 20, 40}));
  EXPECT_EQ(depths(), (std::vector<float>{5, 20, 40}));
}

TEST_F(RenderScene, WithoutTheSceneOnlyOverlaysDraw) {
  OnePanel panel;
  system->AddOverlay(&panel);
  Add("box", {0, 0, 10});
  Add("teapot", {0, 0, 10});
  system->drawScene = false;
  const RenderStats& s = Frame();
  EXPECT_TRUE(null.batches().empty());
  EXPECT_EQ(s.instances, 0);
  EXPECT_EQ(s.missingMeshes, 0) << "nothing was looked at";
  EXPECT_EQ(s.quads, 1);
  system->drawScene = true;
  EXPECT_EQ(Frame().batches, 1);
  system->RemoveOverlay(&panel);
}

TEST_F(RenderScene, UnknownMeshesAreCountedAndANewNameIsPickedUp) {
  MeshRenderer* r = Add("teapot", {0, 0, 10});
  r->texture.name = "nowhere";
  const RenderStats& s = Frame();
  EXPECT_EQ(s.missingMeshes, 1);
  EXPECT_EQ(s.instances, 0);
  r->mesh = "torus";
  Frame();
  ASSERT_EQ(null.batches().size(), 1u);
  EXPECT_EQ(null.batches()[0].mesh, null.FindMesh("torus"));
  EXPECT_EQ(null.batches()[0].texture, 0u);  // an unknown texture draws untextured
  EXPECT_EQ(system->stats().missingMeshes, 0);
  // A mesh and a texture made later under names a renderer already asks for.
  r->mesh = "rail";
  EXPECT_EQ(Frame().missingMeshes, 1);
  MeshId rail = null.CreateMesh("rail", MeshData::Box());
  ASSERT_NE(rail, 0u);
  std::vector<uint8_t> px(4, 255);
  TextureId tex = null.CreateTexture(1, 1, TextureFormat::RGBA8, px.data(), "nowhere");
  Frame();
  EXPECT_EQ(null.batches().at(0).mesh, rail);
  EXPECT_EQ(null.batches().at(0).texture, tex);
  // A destroyed texture's id may be handed out again; the renderer must not keep drawing with it.
  null.DestroyTexture(tex);
  EXPECT_EQ(null.CreateTexture(1, 1, TextureFormat::RGBA8, px.data(), "other"), tex);
  Frame();
  EXPECT_EQ(null.batches().at(0).texture, 0u);
}

// A group out of view is passed over as a whole; what it draws must still follow its members: the
// group moving into view, a member moving inside it, a member leaving its tree, members coming later.
TEST_F(RenderScene, AGroupOutOfViewIsSkippedWholeButFollowsItsMembers) {
  GameObject* piece = world.CreateObject("piece");
  piece->AddComponent<RenderGroup>();
  MeshRenderer* a = Add("box", {0, 0, 0}, {}, piece);
  MeshRenderer* b = Add("box", {2, 0, 0}, {}, piece);
  Add("box", {0, 0, 10});                       // loose, always in view
  piece->transform().setPosition({0, 0, -50});  // behind the camera
  EXPECT_EQ(Frame().instances, 1);
  EXPECT_EQ(Frame().instances, 1);  // now by the group's bounds
  EXPECT_EQ(system->stats().culled, 2);

  piece->transform().setPosition({0, 0, 20});
  EXPECT_EQ(Frame().instances, 3);
  piece->transform().setPosition({0, 0, -50});
  EXPECT_EQ(Frame().instances, 1);
  EXPECT_EQ(Frame().instances, 1);

  // Moved inside the hidden group, into view.
  b->transform().setLocalPosition({0, 0, 70});
  EXPECT_EQ(Frame().instances, 2);
  b->transform().setLocalPosition({2, 0, 0});
  EXPECT_EQ(Frame().instances, 1);

  // Taken out of the group's tree, into view: it is drawn on its own from then on.
  a->gameObject().SetParent(nullptr);
  a->transform().setPosition({0, 0, 15});
  EXPECT_EQ(Frame().instances, 2);
  EXPECT_EQ(piece->GetComponent<RenderGroup>()->memberCount(), 1);

  // A member enabled later widens the bounds.
  MeshRenderer* c = Add("box", {0, 0, 80}, {}, piece);
  EXPECT_EQ(Frame().instances, 3);
  EXPECT_EQ(piece->GetComponent<RenderGroup>()->memberCount(), 2);
  c->setEnabled(false);
  EXPECT_EQ(Frame().instances, 2);
}

// A group added above renderers already drawn takes them in; switched off, it gives them back.
TEST_F(RenderScene, AGroupTakesInTheRenderersBelowItAndGivesThemBack) {
  GameObject* piece = world.CreateObject("piece");
  Add("box", {0, 0, 10}, {}, piece);
  Add("box", {1, 0, 10}, {}, piece);
  auto* group = piece->AddComponent<RenderGroup>();
  EXPECT_EQ(group->memberCount(), 2);
  EXPECT_EQ(Frame().instances, 2);
  group->setEnabled(false);
  EXPECT_EQ(group->memberCount(), 0);
  EXPECT_EQ(Frame().instances, 2);
  piece->SetActive(false);
  EXPECT_EQ(Frame().instances, 0);
  group->setEnabled(true);
  piece->SetActive(true);
  EXPECT_EQ(group->memberCount(), 2);
  EXPECT_EQ(Frame().instances, 2);
}

TEST_F(RenderScene, CullsWhatIsOutOfViewUsingTheBentPosition) {
  Add("box", {0, 0, -5});                          // behind the camera
  Add("box", {0, 0, 10});                          // straight ahead
  Add("box", {0, 0, 2000});                        // past the far plane
  MeshRenderer* side = Add("box", {150, 0, 100});  // off to the right...
  EXPECT_EQ(Frame().instances, 1);
  EXPECT_EQ(system->stats().culled, 3);

  // ...until the world bends it into view: -0.015 * 100^2 = -150 on x.
  GameObject* bender = world.CreateObject("bend");
  auto* bend = bender->AddComponent<WorldBend>();
  bend->bendX = -0.015f;
  bend->bendY = 0;
  EXPECT_NEAR(system->BendPoint(side->transform().position()).x, 0, 1e-3f);
  EXPECT_EQ(Frame().instances, 2);
  // Hiding the bend's object turns the bend off.
  bender->SetActive(false);
  EXPECT_FALSE(system->bend().enabled);
  EXPECT_EQ(Frame().instances, 1);
}

// Past the fog's end a piece is the fog colour; below the eye that is the cleared frame, above it the
// piece hides the sky and must stay.
TEST_F(RenderScene, WhatTheFogSwallowsBelowTheEyeIsLeftOut) {
  struct Case {
    Vec3 at;
    float size;
    bool fog, bent, drawn;
  };
  for (Case c : {Case{{0, -5, 200}, 1, true, false, false},
                 {{0, 5, 200}, 1, true, false, true},
                 {{0, -5, 100}, 1, true, false, true},
                 {{0, -5, 200}, 20, true, false, true},
                 {{0, -5, 200}, 1, false, false, true},
                 {{0, 60, 200}, 1, true, false, true},
                 {{0, 60, 200}, 1, true, true, false}}) {
    system->settings().fog.enabled = c.fog;  // 70 to 130 by default
    system->settings().bend.enabled = c.bent;
    system->settings().bend.bendY = -0.004f;  // 200 ahead: 160 down
    MeshRenderer* r = Add("box", c.at);
    r->transform().setLocalScale(Vec3{1, 1, 1} * c.size);
    EXPECT_EQ(Frame().instances, c.drawn ? 1 : 0)
        << "at y " << c.at.y << " z " << c.at.z << " size " << c.size << (c.fog ? "" : " no fog")
        << (c.bent ? " bent" : "");
    world.Destroy(&r->gameObject());
    world.Step(0.02f);
  }
}

TEST_F(RenderScene, BlobShadowsLieUnderTheirObjectsOrOnTheGround) {
  null.keepInstances = true;
  GameObject* runner = world.CreateObject("runner");
  runner->transform().setPosition({1, 2, 10});
  auto* shadow = runner->AddComponent<BlobShadow>();
  shadow->size = 1.5f;
  shadow->offsetY = 0.05f;
  auto disc = [&]() -> const InstanceData& {
    Frame();
    EXPECT_EQ(null.batches().size(), 1u);
    const auto& b = null.batches().at(0);
    EXPECT_TRUE(b.transparent);
    EXPECT_EQ(b.texture, null.blobTexture());
    return null.instances().at(size_t(b.first));
  };
  const InstanceData& a = disc();
  EXPECT_FLOAT_EQ(a.model.m[13], 2.05f);
  EXPECT_FLOAT_EQ(a.model.m[0], 1.5f);
  EXPECT_FLOAT_EQ(a.color.a, shadow->opacity);
  EXPECT_EQ(a.emissive.a, 1.0f);  // unlit
  shadow->SetGroundHeight(0.5f);
  EXPECT_FLOAT_EQ(disc().model.m[13], 0.55f);
  shadow->size = 0;
  Frame();
  EXPECT_TRUE(null.batches().empty());
}

TEST_F(RenderScene, SunAndSettingsReachTheFrame) {
  system->settings().fog.start = 12;
  Frame();
  EXPECT_EQ(null.frame().settings->fog.start, 12);
  EXPECT_EQ(null.frame().sunDirection, system->settings().defaultSunDirection);
  GameObject* sun = world.CreateObject("sun");
  sun->transform().setEulerAngles({90, 0, 0});  // straight down
  sun->AddComponent<Light>()->intensity = 0.5f;
  Frame();
  EXPECT_NEAR(null.frame().sunDirection.y, -1, 1e-5f);
  EXPECT_EQ(null.frame().sunIntensity, 0.5f);
  EXPECT_TRUE(null.frame().hasCamera);
}

TEST_F(RenderScene, OverlaysDrawEvenWithoutACamera) {
  OnePanel panel;
  system->AddOverlay(&panel);
  camera->GetComponent<Camera>()->setEnabled(false);
  const RenderStats& s = Frame();
  EXPECT_EQ(s.quads, 1);
  EXPECT_EQ(s.drawCalls, 1);
  system->RemoveOverlay(&panel);
  EXPECT_EQ(Frame().quads, 0);
}

TEST_F(RenderScene, SteadyFramesAllocateNothing) {
  std::vector<uint8_t> px(16, 255);
  null.CreateTexture(2, 2, TextureFormat::RGBA8, px.data(), "paint");
  std::vector<MeshRenderer*> all;
  for (int i = 0; i < 3000; ++i) {
    MeshRenderer* r = Add(i % 3 ? "box" : "bevelbox", {float(i % 20) - 10, 0, 5 + float(i / 20)});
    r->transparent = i % 50 == 0;
    if (i % 7 == 0) r->texture.name = "paint";
    all.push_back(r);
  }
  for (int i = 0; i < 5; ++i) world.CreateObject("runner")->AddComponent<BlobShadow>();
  world.CreateObject("bend")->AddComponent<WorldBend>();
  for (int f = 0; f < 3; ++f) Frame();  // warm up: buffers reach their size
  long before = g_allocations.load();
  for (int f = 0; f < 10; ++f) {
    for (size_t i = 0; i < all.size(); i += 10)
      all[i]->transform().setPosition({0, float(f), 5 + float(i) * 0.1f});
    camera->transform().setPosition({0, 1, float(f)});
    Frame();
  }
  EXPECT_EQ(g_allocations.load() - before, 0);
  EXPECT_GT(system->stats().instances, 2000);
}

}  // namespace
}  // namespace vt
