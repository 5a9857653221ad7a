// The HTTP client's transfers: form posts reach the server as sent, and every broken reply fails
// with a reason instead of handing its body on; nothing hangs past its deadline.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include "HostileServer.h"
#include "engine/platform/HttpClient.h"

namespace vt {
namespace {

// Runs HttpClient against servers on loopback and checks what comes back. Fetch makes the
// asynchronous client look synchronous: it submits, waits up to 30 s for that id, then collects.
// It expects exactly one result, so it suits a client with no other transfer finished or in
// flight. The picture test needs no server and hands bytes straight to DecodePicture.
HttpClient::Result Fetch(HttpClient& http, HttpClient::Request request) {
  uint64_t id = http.Submit(std::move(request));
  EXPECT_TRUE(http.WaitFinished(id, 30000));
  std::vector<HttpClient::Result> out;
  http.Collect(out);
  EXPECT_EQ(out.size(), 1u);
  // EXPECT does not stop the test, so an empty list gives a default Result instead of an
  // out-of-range read.
  return out.empty() ? HttpClient::Result{} : out[0];
}

TEST(HttpClient, FormPostArrivesEncodedAndTheReplyComesBack) {
  httplib::Server echo;
  echo.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.get_header_value("Content-Type") + "|" + req.get_param_value("name") + "|" +
                        req.get_param_value("score"),
                    "text/plain");
  });
  // The connection closes after its one reply, so no idle keep-alive connection holds up the join
  // below.
  echo.set_keep_alive_max_count(1);
  int port = echo.bind_to_any_port("127.0.0.1");
  std::thread t([&] { echo.listen_after_bind(); });
  while (!echo.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  HttpClient http;
  HttpClient::Request r;
  r.kind = HttpClient::Kind::formPost;
  r.url = "http://127.0.0.1:" + std::to_string(port) + "/echo";
  // The name holds characters with a meaning in a form body. Sent raw, "A&B=C" would arrive as
  // name "A" plus a separate field B.
  r.body = HttpClient::FormEncode({{"name", "A&B=C; D\r\n"}, {"score", "12"}});
  HttpClient::Result got = Fetch(http, r);
  // listen_after_bind returns once the server is stopped, so stop must come before join.
  echo.stop();
  t.join();
  EXPECT_TRUE(got.ok) << got.error;
  EXPECT_EQ(got.body, "application/x-www-form-urlencoded|A&B=C; D\r\n|12");
  EXPECT_EQ(http.Pending(), 0u);
}

TEST(HttpClient, BrokenRepliesFailWithAReason) {
  HostileServer server;
  HttpClient http;
  struct Case {
    const char* what;
    HostileServer::Mode mode;
  };
  const Case cases[] = {{"an HTML 404 page", HostileServer::Mode::html404},
                        {"a 500 with rows in it", HostileServer::Mode::error500},
                        {"a 100 MB body", HostileServer::Mode::huge},
                        {"a stall past the deadline", HostileServer::Mode::stall}};
  for (const Case& c : cases) {
    server.SetMode(c.mode);
    HttpClient::Request r;
    r.kind = HttpClient::Kind::formPost;
    r.url = server.base() + "Quillomat/Kestrune/GetScoreQV.php";
    // Far below the 20 s a stalled reply is held and the 30 s Fetch waits, so the client's own
    // deadline has to end the stall.
    r.deadlineMs = 500;
    HttpClient::Result got = Fetch(http, r);
    EXPECT_FALSE(got.ok) << c.what;
    EXPECT_TRUE(got.body.empty()) << c.what;
    EXPECT_FALSE(got.error.empty()) << c.what;
  }
  // Nothing but http and https is fetched, and a server that is not there fails too.
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "http://127.0.0.1:1/none"}) {
    HttpClient::Request r;
    r.url = url;
    // Fetch also expects one result here, so a refused address must be reported like any other
    // failure.
    EXPECT_FALSE(Fetch(http, r).ok) << url;
  }
}

TEST(HttpClient, ACancelledTransferIsNeverReported) {
  HostileServer server;
  server.SetMode(HostileServer::Mode::stall);
  HttpClient http;
  HttpClient::Request r;
  r.url = server.base() + "x";
  uint64_t id = http.Submit(r);
  http.Cancel(id);
  // With a wait of 0 ms, a cancelled id must count as finished at once, though the server may
  // still be stalling.
  EXPECT_TRUE(http.WaitFinished(id, 0));
  EXPECT_EQ(http.Pending(), 0u);
  std::vector<HttpClient::Result> out;
  http.Collect(out);
  EXPECT_TRUE(out.empty());
}

TEST(HttpClient, PicturesAreCappedAndScaledToFit) {
  auto png = [](int w, int h) {
    // Every byte is 200, so scaling blends equal values and the check on the first byte holds at
    // the smaller size.
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4, 200);
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int n) { static_cast<std::string*>(ctx)->append((char*)data, size_t(n)); },
        &out, w, h, 4, px.data(), w * 4);
    return out;
  };
  HttpClient::Picture p;
  std::string why;
  // 256 x 128 is within the 2048 limit on the source; fitting the longer side to 128 halves both,
  // giving 128 x 64.
  ASSERT_TRUE(HttpClient::DecodePicture(png(256, 128), 2048, 128, p, why)) << why;
  EXPECT_EQ(p.width, 128);
  EXPECT_EQ(p.height, 64);
  EXPECT_EQ(p.rgba.size(), size_t(128 * 64 * 4));
  EXPECT_EQ(p.rgba[0], 200);
  ASSERT_TRUE(HttpClient::DecodePicture(png(40, 30), 2048, 128, p, why));
  EXPECT_EQ(p.width, 40);  // never scaled up
  // 4096 x 8 has as many pixels as the 256 x 128 picture accepted above, so it is the side length
  // that is refused, not the area.
  EXPECT_FALSE(HttpClient::DecodePicture(png(4096, 8), 2048, 128, p, why));
  EXPECT_FALSE(HttpClient::DecodePicture("<html>not a picture</html>", 2048, 128, p, why));
}

}  // namespace
}  // namespace vt
