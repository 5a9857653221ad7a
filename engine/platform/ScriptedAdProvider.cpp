/*
 * Turns the one scripted answer into reports: a first report is sent from inside ShowRewardedVideo
 * itself, and the repeat of "twice" waits in again_ until Update has counted it down.
 */
#include "engine/platform/ScriptedAdProvider.h"

namespace vt {

std::optional<ScriptedAdProvider::Answer> ScriptedAdProvider::Parse(std::string_view name) {
  if (name == "watched") return Answer::watched;
  if (name == "skipped") return Answer::skipped;
  if (name == "nofill") return Answer::nofill;
  if (name == "never") return Answer::never;
  if (name == "twice") return Answer::twice;
  return std::nullopt;
}

void ScriptedAdProvider::ShowRewardedVideo(uint32_t request, AdReports& reports) {
  switch (answer_) {
    case Answer::watched:
      reports.Report(request, AdResult::watched);
      break;
    case Answer::skipped:
      reports.Report(request, AdResult::skipped);
      break;
    case Answer::nofill:
      reports.Report(request, AdResult::noFill);
      break;
    case Answer::never:
      break;
    case Answer::twice:
      reports.Report(request, AdResult::watched);
      again_.push_back({request, 2});
      break;
  }
}

void ScriptedAdProvider::Update(float, AdReports& reports) {
  // Counting starts at 2, so the first Update leaves 1 and the second reaches 0 and reports; the
  // entry is then erased.
  for (Again& a : again_)
    if (--a.frames == 0) reports.Report(a.request, AdResult::watched);
  std::erase_if(again_, [](const Again& a) { return a.frames <= 0; });
}

}  // namespace vt
