// The loading screen's bar: fills with the track pool's progress while the segments are built,
// then hides its canvas. Owned by the loading canvas made by the game set-up.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/track/TrackLoading.h"

namespace vt {

class LoadingBar : public Behaviour<LoadingBar> {
  VT_COMPONENT(LoadingBar)
 public:
  TrackLoading* loading = nullptr;
  UiImage* fill = nullptr;
  UiText* label = nullptr;

  static void Reflect(TypeBuilder<LoadingBar>& t) {
    t.field("loading", &LoadingBar::loading)
        .field("fill", &LoadingBar::fill)
        .field("label", &LoadingBar::label);
  }

  void Update() override;

  // Builds the canvas with its panel, bar and label under a new object; returns the bar.
  static LoadingBar* Create(World& world, TrackLoading* loading);

 private:
  int shownPercent_ = -1;
  char text_[32] = {};
};

}  // namespace vt
