#include "server/RateLimiter.h"

#include <algorithm>

namespace vt::server {

bool RateLimiter::Allow(const std::string& address, double now) {
  std::lock_guard lock(mutex_);
  // Full buckets say nothing: drop them now and then so that many addresses cost no memory.
  if (now - lastSweep_ > 60.0) {
    std::erase_if(buckets_, [&](const auto& entry) {
      return entry.second.tokens + (now - entry.second.at) * perSecond_ >= burst_;
    });
    lastSweep_ = now;
  }
  auto [it, fresh] = buckets_.try_emplace(address, Bucket{burst_, now});
  Bucket& b = it->second;
  b.tokens = std::min(burst_, b.tokens + std::max(0.0, now - b.at) * perSecond_);
  b.at = std::max(b.at, now);
  if (b.tokens < 1.0) return false;
  b.tokens -= 1.0;
  return true;
}

}  // namespace vt::server
