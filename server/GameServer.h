// The game's online service: every exchange of the game's protocol over HTTP on one port, in front
// of a LeaderboardStore and the daily tables. A library, so the program and the game can both start
// it; owned by whoever starts it (voltrush-server's main, a test, later the game itself).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "server/LeaderboardStore.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace vt::server {

class AvatarPictures;
class DailyTables;
class PlayerKey;
class RateLimiter;

struct ServerConfig {
  std::string database = "sqlite:voltrush-server.db";  // or postgresql://...
  std::string hashSecret;                              // key of the device-id hash; 16 bytes or more
  std::filesystem::path tablesDir;                     // missions.json, challenges.json
  std::string storeAddress;                            // answered for store index 0; empty: none
  int64_t bundleVersion = 0;
  std::filesystem::path bundleFile;  // served as the content bundle; empty: none
  Plausibility plausibility;
  double postsPerMinute = 30, postBurst = 20;  // per address: score posts and claims
  double likesPerMinute = 30, likeBurst = 20;  // per address
  size_t maxBodyBytes = 4096;
  size_t threads = 8;              // database connections; four request threads for each
  std::function<int64_t()> clock;  // Unix seconds; empty: the system clock
};

class GameServer {
 public:
  // Opens the database and loads the tables. Throws std::runtime_error (or SqlError) with a line for
  // the operator when either cannot be used.
  explicit GameServer(ServerConfig config);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // Binds host:port; port 0 takes a free one. Returns the port, or -1 when it cannot bind.
  int Bind(const std::string& host, int port);
  // Serves until Stop (blocks). Start serves on a thread of its own.
  void Run();
  void Start();
  void Stop();

  LeaderboardStore& store() { return *store_; }
  int64_t Now() const;

 private:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
  void Route();
  void Post(const std::string& path, Handler handler);
  void Get(const std::string& path, Handler handler);
  int64_t CurrentWeek();

  void PostScore(const httplib::Request& req, httplib::Response& res, bool dogecoin);
  void GetList(const httplib::Request& req, httplib::Response& res, const std::string& kind);
  void GetReward(const httplib::Request& req, httplib::Response& res);
  void PostReward(const httplib::Request& req, httplib::Response& res);
  void PostLike(const httplib::Request& req, httplib::Response& res);
  void GetDaily(const httplib::Request& req, httplib::Response& res, bool mission);
  void GetStoreAddress(const httplib::Request& req, httplib::Response& res);

  ServerConfig config_;
  std::unique_ptr<PlayerKey> keys_;
  std::unique_ptr<DailyTables> tables_;
  std::unique_ptr<LeaderboardStore> store_;
  std::unique_ptr<RateLimiter> posts_, likes_;
  std::unique_ptr<AvatarPictures> avatars_;
  std::unique_ptr<httplib::Server> http_;
  std::thread thread_;
  std::mutex weekMutex_;
  int64_t knownWeek_ = INT64_MIN;
};

}  // namespace vt::server
