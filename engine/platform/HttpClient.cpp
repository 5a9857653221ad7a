/*
 * Runs transfers on one worker thread and passes them to and from callers through lists guarded by
 * mutex_. Submit queues a request and wakes the worker; Work takes the queue, drives curl without
 * holding the lock, and leaves the outcome in finished_ for Collect. An id's presence in running_
 * decides whether its outcome is still wanted: Cancel removes it, and a late reply is then
 * discarded.
 */
#include "engine/platform/HttpClient.h"

#include <curl/curl.h>
#include <stb_image.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace vt {

struct HttpClient::Transfer {
  uint64_t id = 0;
  Request request;
  CURL* easy = nullptr;
  std::string body;
  bool overflow = false;
};

namespace {

std::once_flag curlReady;

// Curl calls this as reply bytes arrive. Returning fewer bytes than were given makes curl abort
// with a write error, so overflow records the real cause for Work. A body of exactly maxBytes
// still passes.
size_t Receive(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<HttpClient::Transfer*>(user);
  size_t n = size * count;
  if (t->body.size() + n > t->request.maxBytes) {
    t->overflow = true;
    return 0;  // stops the transfer
  }
  t->body.append(data, n);
  return n;
}

bool HttpAddress(std::string_view url) {
  return (url.starts_with("http://") && url.size() > 7) || (url.starts_with("https://") && url.size() > 8);
}

}  // namespace

HttpClient::HttpClient() {
  // Curl's global set-up is process-wide, so it runs once however many clients are made.
  std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
  // Started last, since Work reads multi_ at once.
  worker_ = std::thread([this] { Work(); });
}

HttpClient::~HttpClient() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  // Ends the worker's poll early. The join must come before the cleanup, because Work still
  // detaches its handles from multi_ on the way out.
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  worker_.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

uint64_t HttpClient::Submit(Request request) {
  uint64_t id;
  {
    std::lock_guard lock(mutex_);
    id = nextId_++;
    // Id and request go in under one lock, so the worker cannot finish a transfer that running_
    // does not yet list.
    running_.push_back(id);
    toStart_.emplace_back(id, std::move(request));
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  return id;
}

// The transfer may be queued, running or finished, so all three lists are cleared of it. Waiters
// are woken because WaitFinished takes an id absent from running_ as finished.
void HttpClient::Cancel(uint64_t id) {
  {
    std::lock_guard lock(mutex_);
    std::erase(running_, id);
    std::erase_if(toStart_, [id](const auto& r) { return r.first == id; });
    std::erase_if(finished_, [id](const Result& r) { return r.id == id; });
    toCancel_.push_back(id);
  }
  finishedChanged_.notify_all();
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpClient::Collect(std::vector<Result>& out) {
  std::lock_guard lock(mutex_);
  if (finished_.empty()) return;
  for (Result& r : finished_) out.push_back(std::move(r));
  finished_.clear();
}

bool HttpClient::WaitFinished(uint64_t id, int maxMs) {
  std::unique_lock lock(mutex_);
  return finishedChanged_.wait_for(lock, std::chrono::milliseconds(maxMs), [&] {
    return std::find(running_.begin(), running_.end(), id) == running_.end();
  });
}

size_t HttpClient::Pending() const {
  std::lock_guard lock(mutex_);
  return running_.size() + finished_.size();
}

std::string HttpClient::FormEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  auto encode = [&](const std::string& text) {
    // Unsigned, so that c >> 4 stays within 0..15 for bytes over 127; '&' is 0x26 and becomes %26.
    for (unsigned char c : text) {
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
          c == '_' || c == '.' || c == '~') {
        out += char(c);
      } else {
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 15];
      }
    }
  };
  for (const auto& [name, value] : fields) {
    // Each field adds at least '=', so out is empty only before the first.
    if (!out.empty()) out += '&';
    encode(name);
    out += '=';
    encode(value);
  }
  return out;
}

bool HttpClient::DecodePicture(std::string_view bytes, int maxSide, int fitSide, Picture& out,
                               std::string& error) {
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  int len = bytes.size() > size_t(INT32_MAX) ? INT32_MAX : int(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, len, &w, &h, &channels)) {
    error = "not a picture";
    return false;
  }
  if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
    error = "picture of " + std::to_string(w) + "x" + std::to_string(h) + " is over the size cap";
    return false;
  }
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load_from_memory(data, len, &w, &h, &channels, 4),
                                                   stbi_image_free);
  if (!pixels) {
    error = "the picture does not decode";
    return false;
  }
  // Box-filtered down to fit; a small picture keeps its size.
  double scale = std::min(1.0, double(fitSide) / double(std::max(w, h)));
  // With fitSide 128, a 256x100 picture has scale 0.5 and becomes 128x50. A 2000x3 one would get
  // height 0, which is lifted to 1.
  int ow = std::max(1, int(w * scale)), oh = std::max(1, int(h * scale));
  out.width = ow;
  out.height = oh;
  out.rgba.assign(size_t(ow) * size_t(oh) * 4, 0);
  for (int y = 0; y < oh; ++y) {
    // Output row y averages source rows from y0 up to but not including y1. The ranges meet
    // without gaps: 5 rows into 2 give 0-1 and 2-4.
    int y0 = int(int64_t(y) * h / oh), y1 = std::max(y0 + 1, int(int64_t(y + 1) * h / oh));
    for (int x = 0; x < ow; ++x) {
      int x0 = int(int64_t(x) * w / ow), x1 = std::max(x0 + 1, int(int64_t(x + 1) * w / ow));
      uint32_t sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
          for (int c = 0; c < 4; ++c)
            sum[c] += pixels.get()[(size_t(sy) * size_t(w) + size_t(sx)) * 4 + size_t(c)];
      uint32_t n = uint32_t((y1 - y0) * (x1 - x0));
      for (int c = 0; c < 4; ++c)
        out.rgba[(size_t(y) * size_t(ow) + size_t(x)) * 4 + size_t(c)] = uint8_t(sum[c] / n);
    }
  }
  return true;
}

void HttpClient::Work() {
  auto* multi = static_cast<CURLM*>(multi_);
  // Held by pointer because curl keeps the addresses of a Transfer and of its request body, which
  // must not move when the vector grows.
  std::vector<std::unique_ptr<Transfer>> active;
  auto finish = [this](Result result) {
    {
      std::lock_guard lock(mutex_);
      auto it = std::find(running_.begin(), running_.end(), result.id);
      if (it == running_.end()) return;  // cancelled meanwhile
      running_.erase(it);
      finished_.push_back(std::move(result));
    }
    finishedChanged_.notify_all();
  };
  auto drop = [&](size_t i) {
    // The handle must leave the multi handle before it is freed. The erase destroys the Transfer,
    // so no pointer to it may be used afterwards.
    curl_multi_remove_handle(multi, active[i]->easy);
    curl_easy_cleanup(active[i]->easy);
    active.erase(active.begin() + long(i));
  };

  for (;;) {
    std::deque<std::pair<uint64_t, Request>> starting;
    std::vector<uint64_t> cancelling;
    {
      std::lock_guard lock(mutex_);
      if (stop_) break;
      // Swapping the lists out keeps the lock short and lets finish take the same non-recursive
      // mutex below.
      starting.swap(toStart_);
      cancelling.swap(toCancel_);
    }
    for (uint64_t id : cancelling)
      for (size_t i = 0; i < active.size(); ++i)
        if (active[i]->id == id) {
          drop(i);
          break;
        }
    for (auto& [id, request] : starting) {
      if (!HttpAddress(request.url)) {
        Result r;
        r.id = id;
        r.error = "not an http or https address";
        finish(std::move(r));
        continue;
      }
      auto t = std::make_unique<Transfer>();
      t->id = id;
      // Moved before the options are set, since CURLOPT_POSTFIELDS keeps a pointer to the body,
      // not a copy.
      t->request = std::move(request);
      CURL* e = curl_easy_init();
      t->easy = e;
      curl_easy_setopt(e, CURLOPT_URL, t->request.url.c_str());
      curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
      // A redirect therefore ends as an error such as "HTTP status 302".
      curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
      curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
      // Curl takes 0 as no limit on the whole transfer, so at least 1 ms is passed.
      curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(std::max(1, t->request.deadlineMs)));
      curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(1, t->request.deadlineMs)));
      curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t->request.maxBytes));
      curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
      curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Receive);
      curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
      curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
      if (t->request.kind == Kind::formPost) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, long(t->request.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->request.body.c_str());
      }
      curl_multi_add_handle(multi, e);
      active.push_back(std::move(t));
    }

    int still = 0;
    curl_multi_perform(multi, &still);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      Result r;
      r.id = t->id;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &r.status);
      // Copied now, because msg is no longer valid once drop removes the handle.
      CURLcode code = msg->data.result;
      // Curl itself stops a reply whose declared length is too large; Receive catches the others.
      if (t->overflow || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = "reply over " + std::to_string(t->request.maxBytes) + " bytes";
      } else if (code != CURLE_OK) {
        r.error = curl_easy_strerror(code);
      } else if (r.status < 200 || r.status > 299) {
        r.error = "HTTP status " + std::to_string(r.status);
      } else if (t->request.kind == Kind::picture) {
        r.ok = DecodePicture(t->body, t->request.maxSide, t->request.fitSide, r.picture, r.error);
      } else {
        r.ok = true;
        r.body = std::move(t->body);
      }
      for (size_t i = 0; i < active.size(); ++i)
        if (active[i].get() == t) {
          drop(i);
          break;
        }
      finish(std::move(r));
    }
    curl_multi_poll(multi, nullptr, 0, 200, nullptr);
  }
  // Transfers still running at shutdown are abandoned without a Result.
  for (auto& t : active) {
    curl_multi_remove_handle(multi, t->easy);
    curl_easy_cleanup(t->easy);
  }
}

}  // namespace vt
