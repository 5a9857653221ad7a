// The advert stand-in of a windowed game: a full-screen card drawn with the UI, with a real-time
// countdown and a Skip button, and a slim banner strip. A rewarded video counts as watched only when
// its countdown ran out. Owned by the Adverts service; its objects live in the World it was given.
#pragma once

#include "engine/platform/AdProvider.h"

namespace vt {

class GameObject;
class UiText;
class World;

class AdCard : public AdProvider {
 public:
  static constexpr float kRewardedSeconds = 5;
  static constexpr float kInterstitialSeconds = 3;

  explicit AdCard(World& world) : world_(world) {}
  ~AdCard() override;
  AdCard(const AdCard&) = delete;
  AdCard& operator=(const AdCard&) = delete;

  void SetBanner(bool shown) override;
  bool ShowInterstitial() override;
  void ShowRewardedVideo(uint32_t request, AdReports& reports) override;
  void Update(float realSeconds, AdReports& reports) override;

  bool cardShown() const { return showing_; }
  float secondsLeft() const { return left_; }
  // Presses Skip as a tap on it would.
  void Skip() { skip_ = true; }

 private:
  void Build();
  void Open(float seconds, const char* title);
  void Close();
  void ShowCount();

  World& world_;
  GameObject* card_ = nullptr;
  GameObject* banner_ = nullptr;
  UiText* title_ = nullptr;
  UiText* count_ = nullptr;
  bool showing_ = false;
  bool rewarded_ = false;
  bool skip_ = false;
  uint32_t request_ = 0;
  float left_ = 0;
  int shownCount_ = -1;
};

}  // namespace vt
