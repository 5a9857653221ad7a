/*
 * Builds a world to look at with no run going on in it: a scene read from JSON whose track slides
 * under a figure running in place, with fog, a column of language names and a title on top.
 * BuildDemoScene loads the prefabs first, because both the scene and the figure draw on them. Once
 * it returns, the scroller is the only per-frame code defined here.
 */
#include "app/DemoScene.h"

#include <filesystem>

#include "engine/anim/Animator.h"
#include "engine/content/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/text/LanguageTable.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/core/GameLayers.h"

namespace vt {

namespace {

// Keeps the figure running on the spot while the railway slides past underneath.
class DemoScroller : public Behaviour<DemoScroller> {
  VT_COMPONENT(DemoScroller)
 public:
  float speed = 18;
  float wrap = 1.25f * 16;  // a whole number of sleeper gaps, so the wrap does not show
  void Update() override {
    Vec3 p = transform().localPosition();
    p.z -= speed * world().clock().deltaTime;
    // Adding wrap instead of resetting to zero keeps the overshoot: -20.3 becomes -0.3, so the
    // motion stays even. One addition is enough while a frame moves no more than 20 units; at
    // speed 18 a 0.1 s frame moves 1.8.
    if (p.z < -wrap) p.z += wrap;
    transform().setLocalPosition(p);
  }
};

void AddLanguageLines(World& world) {
  GameObject* canvas = world.CreateObject("DemoCanvas");
  canvas->AddComponent<Canvas>();
  GameObject* panel = world.CreateObject("Panel", canvas);
  auto* pr = panel->AddComponent<UiRect>();
  pr->SetAnchors({0, 1}, {0, 1});
  pr->pivot = {0, 1};
  pr->anchoredPosition = {12, -12};
  // The 12 is a margin of 6 above and below the rows. With three rows the panel is 102 tall, the
  // last row starts at -66 and ends at -96.
  pr->sizeDelta = {200, 12 + 30.0f * LanguageTable::kCount};
  auto* bg = panel->AddComponent<UiImage>();
  bg->shape = UiImage::kRoundedRect;
  bg->color = {0.05f, 0.08f, 0.15f, 0.55f};
  for (int i = 0; i < LanguageTable::kCount; ++i) {
    GameObject* line = world.CreateObject("Lang" + std::to_string(i), panel);
    auto* r = line->AddComponent<UiRect>();
    r->SetAnchors({0, 1}, {1, 1});
    r->pivot = {0.5f, 1};
    r->anchoredPosition = {0, -6.0f - 30.0f * float(i)};
    r->sizeDelta = {-20, 30};
    auto* t = line->AddComponent<UiText>();
    t->text = LanguageTable::Get(i).name;
    t->language = i;
    t->fontSize = 22;
    t->bold = true;
    t->wrap = false;
    t->alignment = UiText::kMiddleLeft;
    t->color = i % 2 ? Color{1, 0.85f, 0.3f, 1} : Color{1, 1, 1, 1};
  }
  GameObject* title = world.CreateObject("Title", canvas);
  auto* tr = title->AddComponent<UiRect>();
  tr->SetAnchors({0, 0}, {1, 0});
  tr->pivot = {0.5f, 0};
  tr->anchoredPosition = {0, 24};
  tr->sizeDelta = {0, 60};
  auto* tt = title->AddComponent<UiText>();
  tt->text = "<color=#ffcc00>VOLT</color>RUSH";
  tt->fontSize = 48;
  tt->bold = true;
}

}  // namespace

void BuildDemoScene(World& world, GameContent& content, const std::string& contentDir) {
  namespace fs = std::filesystem;
  GameLayers::Register();
  LoadContent(content, contentDir, {"characters"});

  Scene scene = Scene::Load(world, fs::path(contentDir) / "demo" / "railway.json", &content.prefabs);
  // The caller judges the load by content.errors alone, so the scene's own errors are merged into
  // it.
  content.errors.insert(content.errors.end(), scene.errors().begin(), scene.errors().end());
  // Without its railway the demo shows nothing worth starting for.
  if (scene.roots().empty())
    content.errors.push_back({(fs::path(contentDir) / "demo" / "railway.json").generic_string(), "", "",
                              "the demo scene has no objects", 0, true});
  // Matched by exact name: without such a root the railway stands still.
  for (GameObject* root : scene.roots())
    if (root->name() == "Track") root->AddComponent<DemoScroller>();

  // Fog is set only when a RenderSystem is already in the world, so drawing has to be set up
  // before this call.
  if (RenderSystem* rs = world.Find<RenderSystem>()) {
    RenderSettings& s = rs->settings();
    s.fog.enabled = true;
    s.fog.start = 60;
    s.fog.end = 200;
  }

  // The runner figure, on the spot: its own controller and physics stay out of the demo.
  if (GameObject* hero = content.prefabs.Instantiate("Hero001")) {
    // The match is on type name strings, so renaming either class would leave it enabled here
    // without a compile error.
    for (auto& c : hero->components())
      if (c->type()->name == "HeroController" || c->type()->name == "ShadowFixed") c->setEnabled(false);
    if (auto* rb = hero->GetComponent<Rigidbody>()) {
      rb->setUseGravity(false);
      rb->setIsKinematic(true);
    }
    hero->transform().setPosition({0, 0, 0});
    if (auto* anim = hero->GetComponent<Animator>()) anim->Play("RunnerRun");
  }
  AddLanguageLines(world);
}

VT_REGISTER_COMPONENT(DemoScroller)

}  // namespace vt
