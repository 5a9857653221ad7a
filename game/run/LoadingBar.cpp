/*
 * Puts up a full-screen loading canvas and polls one TrackLoading each frame to move its bar and
 * percentage. Create builds the objects and hands the fill image, the label and the loading record
 * to the component, which Update then reads. The component sits on the canvas object itself, so
 * switching off its own object takes the whole screen down.
 */
#include "game/run/LoadingBar.h"

#include <cstdio>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/track/TrackLoading.h"

namespace vt {

void LoadingBar::Update() {
  if (!loading) return;
  // Tested before the progress is read, so the screen can go without ever showing 100%.
  if (loading->done) {
    gameObject().SetActive(false);
    return;
  }
  float p = loading->Progress();
  if (fill) fill->fillAmount = p;
  // The cast drops the fraction: 0.999 gives 99.
  int percent = int(p * 100.0f);
  if (label && percent != shownPercent_) {
    // The label's text changes at most a hundred times; the buffer keeps it off the heap until then.
    shownPercent_ = percent;
    std::snprintf(text_, sizeof text_, "%d%%", percent);
    label->text = text_;
  }
}

LoadingBar* LoadingBar::Create(World& world, TrackLoading* loading) {
  GameObject* canvas = world.CreateObject("LoadingCanvas");
  canvas->AddComponent<Canvas>()->sortOrder = 100;
  GameObject* shade = world.CreateObject("Shade", canvas);
  shade->AddComponent<UiRect>()->SetLayout({0, 0}, {1, 1}, {}, {});
  auto* bg = shade->AddComponent<UiImage>();
  bg->shape = UiImage::kGradient;
  bg->color = {0.10f, 0.16f, 0.32f, 1};
  bg->gradientColor = {0.02f, 0.03f, 0.08f, 1};

  GameObject* title = world.CreateObject("Title", canvas);
  title->AddComponent<UiRect>()->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 90}, {440, 90});
  auto* tt = title->AddComponent<UiText>();
  tt->text = "<color=#ffcc00>VOLT</color>RUSH";
  tt->fontSize = 64;
  tt->bold = true;

  GameObject* track = world.CreateObject("BarBack", canvas);
  track->AddComponent<UiRect>()->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {360, 28});
  auto* back = track->AddComponent<UiImage>();
  back->shape = UiImage::kRoundedRect;
  back->cornerRadius = 14;
  back->color = {1, 1, 1, 0.18f};
  GameObject* bar = world.CreateObject("BarFill", track);
  // Stretched over the 360 by 28 back less 6 each way: 354 by 22, so a radius of 11 rounds the
  // ends fully.
  bar->AddComponent<UiRect>()->SetLayout({0, 0}, {1, 1}, {}, {-6, -6});
  auto* fill = bar->AddComponent<UiImage>();
  fill->shape = UiImage::kRoundedRect;
  fill->cornerRadius = 11;
  fill->color = {1.0f, 0.8f, 0.2f, 1};
  fill->fillMethod = UiImage::kFillHorizontal;
  fill->fillAmount = 0;

  GameObject* text = world.CreateObject("Percent", canvas);
  text->AddComponent<UiRect>()->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -56}, {300, 40});
  auto* label = text->AddComponent<UiText>();
  label->fontSize = 26;
  label->text = "0%";

  auto* lb = canvas->AddComponent<LoadingBar>();
  // Only the pointer is kept, so the record must outlive the bar; with null, Update returns at
  // once and the label stays at 0%.
  lb->loading = loading;
  lb->fill = fill;
  lb->label = label;
  return lb;
}

VT_REGISTER_COMPONENT(LoadingBar)

}  // namespace vt
