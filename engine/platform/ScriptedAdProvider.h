// An advert provider that answers every rewarded video the same scripted way (--ads), so headless
// runs and tests can meet each answer. Owned by the Adverts service.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/platform/AdProvider.h"

namespace vt {

class ScriptedAdProvider : public AdProvider {
 public:
  // watched, skipped, nofill: that answer at once. never: no answer at all. twice: watched at
  // once and again two frames later, after the first has been heard (a provider that reports twice).
  enum class Answer { watched, skipped, nofill, never, twice };
  static std::optional<Answer> Parse(std::string_view name);

  explicit ScriptedAdProvider(Answer answer) : answer_(answer) {}

  bool ShowInterstitial() override { return answer_ != Answer::nofill; }
  void ShowRewardedVideo(uint32_t request, AdReports& reports) override;
  void Update(float realSeconds, AdReports& reports) override;

 private:
  Answer answer_;
  struct Again {
    uint32_t request;
    int frames;  // updates still to wait
  };
  std::vector<Again> again_;  // requests to report a second time
};

}  // namespace vt
