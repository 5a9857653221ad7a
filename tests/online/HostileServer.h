// Test fixture: a loopback HTTP server that answers every path the way a broken or hostile game
// server might (garbage, an HTML error page, a 500, a stall, a body of 100 MB), or with scripted
// bodies in turn. One per test; stops (and lets a stalled reply go) when it is destroyed.
#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vt {

class HostileServer {
 public:
  enum class Mode { script, garbage, html404, error500, stall, huge };

  HostileServer() {
    auto answer = [this](const httplib::Request& req, httplib::Response& res) { Answer(req.path, res); };
    http_.Post(".*", answer);
    http_.Get(".*", answer);
    http_.set_keep_alive_max_count(1);
    port_ = http_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { http_.listen_after_bind(); });
    while (!http_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~HostileServer() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    release_.notify_all();
    http_.stop();
    thread_.join();
  }

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  void SetMode(Mode m) { mode_ = m; }
  // Mode::script: the body a path ending in `tail` answers; any other path answers "Done".
  void Route(std::string tail, std::string body) {
    std::lock_guard lock(mutex_);
    script_.emplace_back(std::move(tail), std::move(body));
  }
  int requests() const { return requests_; }

 private:
  void Answer(const std::string& path, httplib::Response& res) {
    ++requests_;
    switch (mode_.load()) {
      case Mode::script: {
        std::lock_guard lock(mutex_);
        std::string body = "Done";
        for (const auto& [tail, b] : script_)
          if (path.ends_with(tail)) body = b;
        res.set_content(body, "text/plain");
        return;
      }
      case Mode::garbage:
        res.set_content(std::string("\x89PNG\r\n\x1a\n;;;\xff\xfe", 12), "text/plain");
        return;
      case Mode::html404:
        res.status = 404;
        res.set_content("<html><body><h1>404 Not Found</h1></body></html>", "text/html");
        return;
      case Mode::error500:
        res.status = 500;
        res.set_content("Ann;Null;9;9;1;1;1;1;DE", "text/plain");  // rows on an error page are no rows
        return;
      case Mode::stall: {
        std::unique_lock lock(mutex_);
        release_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
        res.set_content("Done", "text/plain");
        return;
      }
      case Mode::huge:
        res.set_content_provider(size_t(100) << 20, "text/plain",
                                 [](size_t, size_t length, httplib::DataSink& sink) {
                                   static const std::string chunk(64 * 1024, 'x');
                                   return sink.write(chunk.data(), std::min(length, chunk.size()));
                                 });
        return;
    }
  }

  httplib::Server http_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<Mode> mode_{Mode::script};
  std::atomic<int> requests_{0};
  std::mutex mutex_;
  std::condition_variable release_;
  bool released_ = false;
  std::vector<std::pair<std::string, std::string>> script_;
};

}  // namespace vt
