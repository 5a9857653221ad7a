/*
 * Answers the game's HTTP requests. Route ties the paths to handlers; a form handler reads and
 * checks its fields, asks the rate limiter where it writes, then calls the store or the daily
 * tables and replies with plain text. A failed check throws a Refusal, which the wrapper in Post
 * turns into a status. Handlers that touch weekly scores or rewards call CurrentWeek first, so
 * that an ended week is closed before they read or write. The owner calls Bind, then Run or Start,
 * and Stop at the end.
 */
#include "server/GameServer.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "server/AvatarPictures.h"
#include "server/Calendar.h"
#include "server/DailyTables.h"
#include "server/Fields.h"
#include "server/Form.h"
#include "server/PlayerKey.h"
#include "server/RateLimiter.h"

namespace vt::server {
namespace {

const std::string kBase = "/Quillomat/Kestrune/";
constexpr int64_t kMaxScore = 1'000'000'000'000;  // past any run; the plausibility check is finer
constexpr int64_t kMaxListRows = 100;

// Thrown by a handler to answer with a refusal: a 4xx status and a short reason, never a row.
struct Refusal {
  int status;
  // Not copied, so it must outlive the throw; the handlers pass string literals.
  const char* reason;
};

// Being noreturn, it lets callers use a checked value on the next line and end a switch case
// without a break.
[[noreturn]] void Refuse(int status, const char* reason) { throw Refusal{status, reason}; }

void Reply(httplib::Response& res, const std::string& text) {
  res.status = 200;
  res.set_content(text, "text/plain; charset=utf-8");
}

// Time for the rate limiters. The steady clock does not jump when the system time is set, as Now()
// may.
double MonotonicSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

Form ReadForm(const httplib::Request& req, size_t maxValueBytes) {
  std::string type = req.get_header_value("Content-Type");
  // A request without a Content-Type is read as a form, and parameters after the type, such as a
  // charset, are accepted.
  if (!type.empty() && !type.starts_with("application/x-www-form-urlencoded")) Refuse(415, "not a form");
  auto form = Form::Parse(req.body, maxValueBytes);
  if (!form) Refuse(400, "malformed form");
  return std::move(*form);
}

// The reference points into the form, which must stay alive while it is used. A field that is
// present but empty is returned, not refused.
const std::string& Field(const Form& form, const char* name) {
  const std::string* value = form.Get(name);
  if (!value) Refuse(400, "missing field");
  return *value;
}

void ExpectTable(const Form& form, const char* table) {
  if (Field(form, "table") != table) Refuse(400, "unknown table");
}

int64_t Count(const Form& form, const char* name, int64_t max) {
  auto value = ParseCount(Field(form, name), max);
  if (!value) Refuse(400, "bad number");
  return *value;
}

const std::string& DeviceId(const Form& form, const char* name) {
  const std::string& id = Field(form, name);
  if (!IsDeviceId(id)) Refuse(400, "bad device id");
  return id;
}

// "a,b,c": three items, each passing check.
template <typename Check>
std::array<std::string, 3> Triple(const std::string& text, Check check) {
  std::array<std::string, 3> items;
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    size_t comma = text.find(',', start);
    // The first two items need a comma after them and the third must have none, so "1,2" and
    // "1,2,3,4" are both refused.
    if ((i < 2) != (comma != std::string::npos)) Refuse(400, "bad list");
    items[i] = text.substr(start, i < 2 ? comma - start : std::string::npos);
    if (!check(items[i])) Refuse(400, "bad list");
    // After the third item comma is npos and this wraps to 0, but the loop ends before start is
    // read again.
    start = comma + 1;
  }
  return items;
}

}  // namespace

// Sets up the parts in the order of their needs and throws before a port is bound if the tables,
// the store address or the database cannot be used. Now() works here already because config_ is
// initialised first.
GameServer::GameServer(ServerConfig config) : config_(std::move(config)) {
  keys_ = std::make_unique<PlayerKey>(config_.hashSecret);
  std::vector<std::string> errors;
  tables_ = std::make_unique<DailyTables>(DailyTables::Load(config_.tablesDir, errors));
  if (!errors.empty()) {
    std::string text = "the daily tables cannot be used:";
    for (const auto& e : errors) text += "\n  " + e;
    throw std::runtime_error(text);
  }
  // CleanAvatar gives null for a bad address and "Null" for the word itself; value_or folds both
  // into one refusal. An empty setting skips the check and means no address.
  if (!config_.storeAddress.empty() && CleanAvatar(config_.storeAddress).value_or("Null") == "Null")
    throw std::runtime_error("the store address must be an http or https address");
  std::string database = config_.database;
  // The store opens its connections through this callback, which carries its own copy of the
  // database string. The week is used when the database has none stored yet.
  store_ = std::make_unique<LeaderboardStore>([database] { return OpenSqlConnection(database); },
                                              config_.threads, WeekNumber(Now()));
  posts_ = std::make_unique<RateLimiter>(config_.postsPerMinute, config_.postBurst);
  likes_ = std::make_unique<RateLimiter>(config_.likesPerMinute, config_.likeBurst);
  avatars_ = std::make_unique<AvatarPictures>();
  http_ = std::make_unique<httplib::Server>();
  // A kept-alive connection holds its thread until it goes quiet: more threads than database
  // connections, and short keep-alives, so a few idle clients cannot hold the service up.
  http_->new_task_queue = [n = config_.threads * 4] { return new httplib::ThreadPool(n); };
  http_->set_payload_max_length(config_.maxBodyBytes);
  http_->set_read_timeout(5, 0);
  http_->set_write_timeout(5, 0);
  http_->set_tcp_nodelay(true);
  http_->set_keep_alive_timeout(2);
  http_->set_keep_alive_max_count(100);
  // Nothing but a refusal's status goes back when no route answers or a handler fails.
  http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
    // A refusal has put its reason in the body already; without this test it would be replaced by
    // an empty one.
    if (res.body.empty()) res.set_content("", "text/plain");
  });
  http_->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    res.status = 500;
    res.set_content("", "text/plain");
  });
  Route();
}

// Stop joins the serving thread before the members its handlers use are destroyed. Destroying a
// std::thread that is still joinable would end the process.
GameServer::~GameServer() { Stop(); }

// The one source of wall time for weeks, days and post times, so a configured clock moves them
// together.
int64_t GameServer::Now() const {
  if (config_.clock) return config_.clock();
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int GameServer::Bind(const std::string& host, int port) {
  if (port == 0) return http_->bind_to_any_port(host);
  return http_->bind_to_port(host, port) ? port : -1;
}

void GameServer::Run() { http_->listen_after_bind(); }

// Bind must have succeeded first. Returns once the server reports that it is running, so the
// caller can send requests straight away.
void GameServer::Start() {
  thread_ = std::thread([this] { Run(); });
  while (!http_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Can be called again: after the first join the thread is no longer joinable. When the owner
// called Run itself, there is no thread to join and this just makes Run return.
void GameServer::Stop() {
  if (http_) http_->stop();
  if (thread_.joinable()) thread_.join();
}

// Returns the week of the current time and closes the week before it when the number has moved on.
// The first call reaches Rollover too, since knownWeek_ starts at INT64_MIN; that closes a week
// that ended while the server was down.
int64_t GameServer::CurrentWeek() {
  int64_t week = WeekNumber(Now());
  // Held during the rollover as well, so other requests wait here until the scores are reset.
  std::lock_guard lock(weekMutex_);
  if (week > knownWeek_) {
    store_->Rollover(week);
    // Set after Rollover returns: if it throws, the old value stays and the next request tries
    // again.
    knownWeek_ = week;
  }
  return week;
}

// Registers a handler under kBase and maps its failures to statuses. Refusal has to be caught
// here, since the server's exception handler would answer 500 for it. Database errors go to stderr
// in full and to the client as a bare 503.
void GameServer::Post(const std::string& path, Handler handler) {
  http_->Post(kBase + path, [handler](const httplib::Request& req, httplib::Response& res) {
    try {
      handler(req, res);
    } catch (const Refusal& r) {
      res.status = r.status;
      res.set_content(r.reason, "text/plain");
    } catch (const SqlError& e) {
      std::fprintf(stderr, "voltrush-server: %s\n", e.what());
      res.status = 503;
      res.set_content("", "text/plain");
    }
  });
}

// Passes the handler on without the wrapper of Post, so a handler registered here must set its own
// error status instead of calling Refuse.
void GameServer::Get(const std::string& path, Handler handler) {
  http_->Get(kBase + path, std::move(handler));
}

void GameServer::Route() {
  Post("PostScoreQV.php", [this](auto& req, auto& res) { PostScore(req, res, false); });
  Post("PostDCScoreQV.php", [this](auto& req, auto& res) { PostScore(req, res, true); });
  // This route and GetDCScoreQV.php share one handler and kind; the "order" field of the form
  // picks the score column.
  Post("GetScoreQV.php", [this](auto& req, auto& res) { GetList(req, res, "world"); });
  Post("GetScoreCountryQV.php", [this](auto& req, auto& res) { GetList(req, res, "country"); });
  Post("GetDCScoreQV.php", [this](auto& req, auto& res) { GetList(req, res, "world"); });
  Post("GetScoreRankQV.php", [this](auto& req, auto& res) { GetList(req, res, "rank"); });
  Post("GetToperQV.php", [this](auto& req, auto& res) { GetReward(req, res); });
  Post("PostToperQV.php", [this](auto& req, auto& res) { PostReward(req, res); });
  Post("PostLikeQV.php", [this](auto& req, auto& res) { PostLike(req, res); });
  Post("GetMissions.php", [this](auto& req, auto& res) { GetDaily(req, res, true); });
  Post("GetChallenge.php", [this](auto& req, auto& res) { GetDaily(req, res, false); });
  Post("ChangeLink.php", [this](auto& req, auto& res) { GetStoreAddress(req, res); });
  Get("AssetBundles/GetVersion.php",
      [this](auto&, auto& res) { Reply(res, "version: " + std::to_string(config_.bundleVersion)); });
  Get("AssetBundles/Android/terrainsdata", [this](auto&, auto& res) {
    // Opened anew for each request, so a replaced file is served without a restart. The whole file
    // is read into memory before it is sent.
    std::ifstream in(config_.bundleFile, std::ios::binary);
    if (config_.bundleFile.empty() || !in) {
      res.status = 404;
      return;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    res.set_content(bytes.str(), "application/octet-stream");
  });
  // The group matches one path segment, and matches[1] holds it without the ".jpg".
  Get(R"(Avatars/([^/]+)\.jpg)", [this](const httplib::Request& req, httplib::Response& res) {
    auto jpeg = avatars_->Jpeg(req.matches[1].str());
    if (!jpeg) {
      res.status = 404;
      return;
    }
    res.set_content(*jpeg, "image/jpeg");
  });
}

// Takes a player's score and profile. The fields are checked before the rate limiter is asked, so
// a malformed post uses up no allowance, and the limiter comes before the database work.
void GameServer::PostScore(const httplib::Request& req, httplib::Response& res, bool dogecoin) {
  Form form = ReadForm(req, kMaxAvatarBytes);
  ExpectTable(form, "useCorvalin");
  ScorePost post;
  // The store gets the derived key, not the device id. GetReward and PostReward use the same
  // "player" label, which is how they find the row written here.
  post.key = keys_->Of("player", DeviceId(form, "idUser"));
  auto name = CleanName(Field(form, "name"));
  if (!name) Refuse(400, "name too long");
  auto avatar = CleanAvatar(Field(form, "avatar"));
  if (!avatar) Refuse(400, "bad avatar address");
  const std::string& country = Field(form, "country");
  if (!IsCountry(country)) Refuse(400, "bad country");
  post.name = *name;
  post.avatar = *avatar;
  post.country = country;
  post.best = Count(form, "score", kMaxScore);
  post.period = Count(form, dogecoin ? "scoreDoge" : "scoreWeek", kMaxScore);
  post.dogecoin = dogecoin;
  // These fields may be missing; when sent they must be valid counts, but their values are not
  // kept.
  for (const char* extra : {"win", "lose", "fail"})
    if (form.Get(extra)) Count(form, extra, kMaxScore);
  if (!posts_->Allow(req.remote_addr, MonotonicSeconds())) Refuse(429, "too many posts");
  // Must come before the store call: a rollover after it would reset the new week's score to 0
  // along with the old ones.
  CurrentWeek();
  post.now = Now();
  if (store_->Post(post, config_.plausibility) == PostResult::kImplausible) Refuse(422, "implausible score");
  Reply(res, "Done");
}

// Lists players for three kinds of request: "world" takes the two period orders, "country" adds a
// filter to them, and "rank" takes the order "Score" with a range of best scores.
void GameServer::GetList(const httplib::Request& req, httplib::Response& res, const std::string& kind) {
  Form form = ReadForm(req, 64);
  ExpectTable(form, "useCorvalin");
  ListQuery query;
  query.limit = Count(form, "limit", kMaxListRows);
  // Count accepts 0, so an empty list request is refused separately.
  if (query.limit == 0) Refuse(400, "bad limit");
  // The order the client names maps onto a column through this list and nothing else.
  const std::string& order = Field(form, "order");
  if (order == "ScoreWeek")
    query.order = ListOrder::kScoreWeek;
  else if (order == "ScoreDoge")
    query.order = ListOrder::kScoreDoge;
  else if (order == "Score")
    query.order = ListOrder::kScore;
  else
    Refuse(400, "unknown order");
  if (kind == "country") {
    const std::string& country = Field(form, "country");
    // "Null" passes, which lists the players stored without a country.
    if (!IsCountry(country)) Refuse(400, "bad country");
    query.country = country;
  }
  if (kind == "rank") {
    if (query.order != ListOrder::kScore) Refuse(400, "unknown order");
    query.minScore = Count(form, "minScore", kMaxScore);
    if (form.Get("maxScore")) query.maxScore = Count(form, "maxScore", kMaxScore);
  } else if (query.order == ListOrder::kScore) {
    Refuse(400, "unknown order");
  }
  int64_t week = CurrentWeek();
  int64_t left = SecondsLeftInWeek(Now());
  auto rows = store_->List(query);
  // An empty list is answered with the word "null", not with an empty body.
  if (rows.empty()) return Reply(res, "null");
  std::string text;
  // Week and seconds left are the same for the whole list, so they are built once and repeated in
  // each row.
  std::string tail = ";" + std::to_string(week) + ";" + std::to_string(left) + ";";
  for (const auto& r : rows) {
    // A row reads name;avatar;best;shown;week;left;id;likes;country, for example
    // "Ann;Null;500;120;2900;3600;7;2;US". CleanName and CleanAvatar keep ";" and line breaks out
    // of the stored text, so the client can split on them.
    text += r.name + ";" + r.avatar + ";" + std::to_string(r.best) + ";" + std::to_string(r.shown) + tail +
            std::to_string(r.id) + ";" + std::to_string(r.likes) + ";" + r.country + "\n";
  }
  Reply(res, text);
}

void GameServer::GetReward(const httplib::Request& req, httplib::Response& res) {
  Form form = ReadForm(req, kMaxDeviceIdBytes);
  ExpectTable(form, "WeeklyReward");
  std::string key = keys_->Of("player", DeviceId(form, "myID"));
  // Closes a week that has just ended, so its winners are on record before Reward looks for them.
  int64_t week = CurrentWeek();
  RewardRecord r = store_->Reward(key, week);
  // The reply reads week;three ids;three claimed flags;own id, for example "2899;7,3,-1;0,1,0;3",
  // where -1 is a place nobody won.
  Reply(res, std::to_string(r.week) + ";" + std::to_string(r.ids[0]) + "," + std::to_string(r.ids[1]) + "," +
                 std::to_string(r.ids[2]) + ";" + std::to_string(r.claimed[0]) + "," +
                 std::to_string(r.claimed[1]) + "," + std::to_string(r.claimed[2]) + ";" +
                 std::to_string(r.myId));
}

// Serves two requests. Without "week" and "sttoper" it is a report of winners, answered "Done"
// with nothing stored; with either of them it is a claim and needs both.
void GameServer::PostReward(const httplib::Request& req, httplib::Response& res) {
  Form form = ReadForm(req, kMaxDeviceIdBytes);
  ExpectTable(form, "WeeklyReward");
  // -1 is accepted because Rollover records it for an empty place.
  auto isId = [](const std::string& s) { return s == "-1" || ParseCount(s, INT64_MAX / 2).has_value(); };
  auto isFlag = [](const std::string& s) { return s == "0" || s == "1"; };
  // The top three are the server's own sums; ids that a client reports are checked and not used.
  if (const std::string* ids = form.Get("idtoper")) Triple(*ids, isId);
  if (!form.Get("week") && !form.Get("sttoper")) return Reply(res, "Done");
  // A claim: the device must say who it is, and wins only the places its own row holds.
  int64_t week = Count(form, "week", INT64_MAX / 2);
  auto flags = Triple(Field(form, "sttoper"), isFlag);
  std::string key = keys_->Of("player", DeviceId(form, "myID"));
  if (!posts_->Allow(req.remote_addr, MonotonicSeconds())) Refuse(429, "too many posts");
  // Closes an ended week first, so that a claim for it finds its rewards row.
  CurrentWeek();
  switch (store_->Claim(week, key, {flags[0] == "1", flags[1] == "1", flags[2] == "1"})) {
    case ClaimResult::kDone:
      return Reply(res, "Done");
    case ClaimResult::kNoSuchWeek:
      Refuse(404, "no such week");
    case ClaimResult::kNotWinner:
      Refuse(403, "not a winner");
    case ClaimResult::kAlreadyClaimed:
      Refuse(409, "already claimed");
  }
}

// Adds or removes a like. It needs no CurrentWeek, since a rollover leaves likes alone.
void GameServer::PostLike(const httplib::Request& req, httplib::Response& res) {
  Form form = ReadForm(req, kMaxDeviceIdBytes);
  ExpectTable(form, "useCorvalin");
  int64_t id = Count(form, "id", INT64_MAX / 2);
  const std::string& like = Field(form, "like");
  if (like != "add" && like != "rem") Refuse(400, "bad like");
  // One like per voter and row: the device when it names itself, else the address.
  std::string voter =
      form.Get("myID") ? keys_->Of("voter", DeviceId(form, "myID")) : keys_->Of("address", req.remote_addr);
  // Counted by address even when the voter is a device, so changing the id brings no new
  // allowance.
  if (!likes_->Allow(req.remote_addr, MonotonicSeconds())) Refuse(429, "too many likes");
  // Repeating a like changes nothing in the store and is still answered "Done".
  if (store_->Like(id, voter, like == "add") == LikeResult::kNoSuchRow) Refuse(404, "no such row");
  Reply(res, "Done");
}

void GameServer::GetDaily(const httplib::Request& req, httplib::Response& res, bool mission) {
  Form form = ReadForm(req, 64);
  ExpectTable(form, mission ? "MissionsTarvo" : "ChallengeTarvo");
  // The day comes from the server's clock, so the client's date has no influence on what it gets.
  int64_t day = DayNumber(Now());
  Reply(res, mission ? tables_->MissionOf(day) : tables_->ChallengeOf(day));
}

void GameServer::GetStoreAddress(const httplib::Request& req, httplib::Response& res) {
  Form form = ReadForm(req, 64);
  // Indexes 1 to 999 are valid but have no address, so they get the same empty reply as an unset
  // one.
  int64_t index = Count(form, "index", 999);
  // An empty reply leaves the game's address as it is.
  Reply(res, index == 0 ? config_.storeAddress : std::string());
}

}  // namespace vt::server
