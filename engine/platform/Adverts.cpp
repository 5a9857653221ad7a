/*
 * Holds each rewarded-video request in a queue between its caller and the provider, so an outcome
 * is delivered from FrameBegin and not from inside the provider's call. ShowRewardedVideo queues
 * the request, Report marks it answered, and FrameBegin steps the provider and then hands out the
 * answers that are due. Banner and interstitial calls go straight to the provider and do nothing
 * without one.
 */
#include "engine/platform/Adverts.h"

#include <algorithm>

namespace vt {

Adverts::Adverts(World& world, std::unique_ptr<AdProvider> provider)
    : world_(world), provider_(std::move(provider)) {
  world_.services().Set<Adverts>(this);
  world_.AddSystem(this);
}

Adverts::~Adverts() {
  world_.RemoveSystem(this);
  // Another Adverts may have taken the slot since; it is cleared only while it still points here.
  if (world_.Find<Adverts>() == this) world_.services().Set<Adverts>(nullptr);
}

void Adverts::Initialise() {
  if (provider_) provider_->Initialise();
}

void Adverts::ShowBanner() {
  banner_ = true;
  if (provider_) provider_->SetBanner(true);
}

void Adverts::HideBanner() {
  banner_ = false;
  if (provider_) provider_->SetBanner(false);
}

void Adverts::ShowInterstitial() {
  if (provider_ && provider_->ShowInterstitial()) ++interstitials_;
}

uint32_t Adverts::ShowRewardedVideo(OnReport onReport) {
  const uint32_t id = nextId_++;
  // Queued before the provider is asked, because Report looks the id up here and would count an
  // immediate answer as dropped.
  requests_.push_back({id, world_.clock().frameCount, std::move(onReport)});
  // The provider may answer inside this call; the answer waits for a later frame all the same.
  if (provider_)
    provider_->ShowRewardedVideo(id, *this);
  else
    Report(id, AdResult::noFill);
  return id;
}

void Adverts::Cancel(uint32_t request) {
  std::erase_if(requests_, [request](const Request& r) { return r.id == request; });
}

bool Adverts::Waiting(uint32_t request) const {
  return std::any_of(requests_.begin(), requests_.end(),
                     [request](const Request& r) { return r.id == request; });
}

void Adverts::Report(uint32_t request, AdResult result) {
  for (Request& r : requests_) {
    if (r.id != request) continue;
    if (r.answered) break;
    r.answered = true;
    r.result = result;
    return;
  }
  ++dropped_;
}

void Adverts::FrameBegin(World& world) {
  if (provider_) provider_->Update(world.clock().unscaledDeltaTime, *this);
  const int64_t frame = world.clock().frameCount;
  // By index: a report's caller may ask for another video, which waits for a later frame.
  for (size_t i = 0; i < requests_.size();) {
    Request& r = requests_[i];
    // A request made and answered in frame 7 stays queued while 7 >= 7 and is delivered in frame
    // 8.
    if (!r.answered || r.askedFrame >= frame) {
      ++i;
      continue;
    }
    // The callback may add or cancel requests, which can invalidate r, so everything needed is
    // taken out and the entry erased before the call. The next entry then sits at index i, which
    // is why i does not move.
    OnReport onReport = std::move(r.onReport);
    const AdResult result = r.result;
    requests_.erase(requests_.begin() + std::ptrdiff_t(i));
    if (onReport) onReport(result);
  }
}

}  // namespace vt
