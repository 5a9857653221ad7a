// Form posts, plain gets and picture downloads on a worker thread of its own (libcurl's multi
// interface), each with a deadline and a size cap; the main thread hands requests in and collects
// finished ones without ever waiting. Owned by whoever composes the World; carried as its service.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace vt {

class HttpClient {
 public:
  enum class Kind { get, formPost, picture };

  struct Request {
    Kind kind = Kind::get;
    std::string url;   // http or https only; anything else fails without a transfer
    std::string body;  // a form post's URL-encoded fields
    int deadlineMs = 10000;
    size_t maxBytes = 64 * 1024;  // a longer reply fails as it arrives
    // Pictures: one wider or taller than maxSide is refused before it is decoded; the rest are
    // scaled down (never up) to fit a fitSide square, keeping their shape.
    int maxSide = 2048;
    int fitSide = 128;
  };

  struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows from the top, 4 bytes a pixel
  };

  struct Result {
    uint64_t id = 0;
    bool ok = false;  // a 2xx reply, whole, within the deadline (a picture: decoded as well)
    long status = 0;  // the HTTP status, 0 when none came
    std::string body;
    std::string error;  // one line when !ok
    Picture picture;
  };

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Queues a transfer and returns its number at once.
  uint64_t Submit(Request request);
  // The transfer will not be reported (its reply would be stale); it is stopped if still running.
  void Cancel(uint64_t id);
  // Moves every finished transfer into `out` (appended, in the order they finished).
  void Collect(std::vector<Result>& out);
  // Waits until that transfer has finished (or was never submitted) or maxMs passed; true when it
  // has. For callers that want replies at fixed frames, never for a frame that must not stall.
  bool WaitFinished(uint64_t id, int maxMs);
  // Transfers submitted and not yet collected or cancelled.
  size_t Pending() const;

  // "a=1&b=x%20y": each name and value percent-encoded, in the order given.
  static std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields);
  // Decodes a PNG or JPEG within the request's limits; false with a reason otherwise.
  static bool DecodePicture(std::string_view bytes, int maxSide, int fitSide, Picture& out,
                            std::string& error);

  // The worker's record of one running transfer.
  struct Transfer;

 private:
  void Work();

  mutable std::mutex mutex_;
  std::condition_variable finishedChanged_;
  std::deque<std::pair<uint64_t, Request>> toStart_;
  std::vector<uint64_t> toCancel_;
  std::vector<Result> finished_;
  std::vector<uint64_t> running_;  // submitted, not finished
  uint64_t nextId_ = 1;
  bool stop_ = false;
  void* multi_ = nullptr;  // CURLM*
  std::thread worker_;
};

}  // namespace vt
