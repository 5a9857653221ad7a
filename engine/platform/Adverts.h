// The game's advert calls (initialise, banner, interstitial, rewarded video) as a World service in
// front of a provider. A rewarded video's caller hears exactly one report, on a later frame than its
// request, whatever the provider does. Owned by whoever composes the World; joins it while it lives.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/platform/AdProvider.h"
#include "engine/scene/World.h"

namespace vt {

class Adverts : public WorldSystem, private AdReports {
 public:
  using OnReport = std::function<void(AdResult)>;

  // Sets itself as the World's Adverts service and steps with it; it must go before the World.
  Adverts(World& world, std::unique_ptr<AdProvider> provider);
  ~Adverts() override;
  Adverts(const Adverts&) = delete;
  Adverts& operator=(const Adverts&) = delete;

  void Initialise();
  void ShowBanner();
  void HideBanner();
  bool bannerShown() const { return banner_; }
  // Asks for an interstitial and returns at once; the caller goes on as if none was shown.
  void ShowInterstitial();
  int interstitialsShown() const { return interstitials_; }

  // Asks for a rewarded video; onReport hears how it ended, once, never inside this call. A
  // provider that never answers leaves the request waiting. Returns the request's number.
  uint32_t ShowRewardedVideo(OnReport onReport);
  // The request's report will not be heard (its caller is going away).
  void Cancel(uint32_t request);
  bool Waiting(uint32_t request) const;
  // Reports the provider made that nobody hears: a second report, or one for a cancelled request.
  int droppedReports() const { return dropped_; }

  void FrameBegin(World& world) override;

 private:
  struct Request {
    uint32_t id;
    int64_t askedFrame;
    OnReport onReport;
    bool answered = false;
    AdResult result = AdResult::noFill;
  };
  void Report(uint32_t request, AdResult result) override;

  World& world_;
  std::unique_ptr<AdProvider> provider_;
  std::vector<Request> requests_;
  uint32_t nextId_ = 1;
  int interstitials_ = 0;
  int dropped_ = 0;
  bool banner_ = false;
};

}  // namespace vt
