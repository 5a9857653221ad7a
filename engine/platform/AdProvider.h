// What shows adverts behind the Adverts service: the card stand-in in a window, a scripted answer
// headless and in tests. Owned by the Adverts service it was given to.
#pragma once

#include <cstdint>

namespace vt {

// How a rewarded video ended: watched to its end, skipped, or none to show.
enum class AdResult { watched, skipped, noFill };

// Where a provider reports a rewarded video's end, at any time and as often as it likes; the
// Adverts service passes each request's first report on, once, on a later frame.
class AdReports {
 public:
  virtual void Report(uint32_t request, AdResult result) = 0;

 protected:
  ~AdReports() = default;
};

class AdProvider {
 public:
  virtual ~AdProvider() = default;
  virtual void Initialise() {}
  virtual void SetBanner(bool shown) { (void)shown; }
  // Shows one if it has one; false when it has none. Never waits for it to end.
  virtual bool ShowInterstitial() = 0;
  virtual void ShowRewardedVideo(uint32_t request, AdReports& reports) = 0;
  // Once a frame with the frame's real time, before reports are passed on.
  virtual void Update(float realSeconds, AdReports& reports) {
    (void)realSeconds;
    (void)reports;
  }
};

}  // namespace vt
