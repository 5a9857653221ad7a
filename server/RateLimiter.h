// Per-address token buckets: each address may spend `burst` requests at once and earns
// `perMinute` back each minute. Owned by the GameServer; safe across its request threads.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vt::server {

class RateLimiter {
 public:
  RateLimiter(double perMinute, double burst) : perSecond_(perMinute / 60.0), burst_(burst) {}

  // Spends one request of address at time now (seconds); false when its bucket is empty.
  bool Allow(const std::string& address, double now);

 private:
  struct Bucket {
    double tokens;
    double at;
  };
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  double perSecond_, burst_;
  double lastSweep_ = 0;
};

}  // namespace vt::server
