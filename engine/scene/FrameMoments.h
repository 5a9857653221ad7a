// Moments a game announces to whoever drives its World ("play" when a run starts), so a script can
// count frames from them. Implemented by the driver (the program's scripted input); the World carries it.
#pragma once

#include <string_view>

namespace vt {

class FrameMoments {
 public:
  // `label` happened on `frame` of the World's clock.
  virtual void MarkLabel(std::string_view label, long frame) = 0;

 protected:
  ~FrameMoments() = default;
};

}  // namespace vt
