#include "game/online/OnlineClient.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/platform/Device.h"
#include "engine/scene/World.h"

namespace vt {
namespace {

// The week of the reward last paid on this device, checked like the other saved values.
constexpr const char* kPaidWeekKey = "SaveWeekRewardPaid";
constexpr size_t kMaxLikes = 100;
constexpr size_t kReplyBytes = 64 * 1024;
constexpr size_t kPictureBytes = 1024 * 1024;

std::string Rounded(float value) { return std::to_string(int64_t(std::nearbyint(double(value)))); }

std::string Join(const std::array<std::string, 3>& items) {
  return items[0] + "," + items[1] + "," + items[2];
}

const char* Name(int what) {
  static const char* kNames[] = {
      "score post", "score post",       "Dogecoin score post", "weekly reward",  "top three",
      "rivals",     "top-three update", "reward claim",        "like",           "list",
      "mission",    "challenge",        "store address",       "bundle version", "picture"};
  return kNames[what];
}

}  // namespace

void OnlineClient::Awake() {
  http_ = world().Find<HttpClient>();
  arrived_.reserve(16);
  inFlight_.reserve(16);
}

void OnlineClient::Start() {
  session_(*this).scorePoster.Register(this);
  // What the menu and the task list need from the day: its mission, its challenge, the store page.
  GetValueMissions();
  GetValueChallenge();
  GetLinkStore();
}

void OnlineClient::OnDestroy() {
  session_(*this).scorePoster.Clear(this);
  if (http_)
    for (const Exchange& ex : inFlight_) http_->Cancel(ex.id);
  inFlight_.clear();
}

std::string OnlineClient::DeviceId() const {
  const Device* device = world().Find<Device>();
  return device ? device->uniqueId() : std::string("Null");
}

std::string OnlineClient::CountryCode() const {
  std::string code = session_(*this).save().store().LoadData("CodeCountry", true);
  return code.empty() ? std::string("Null") : code;
}

std::string OnlineClient::PaidWeek() const {
  return session_(*this).save().store().LoadData(kPaidWeekKey, true);
}

void OnlineClient::Refused(std::string_view exchange, std::string_view why) const {
  std::fprintf(stderr, "voltrush: online: %.*s: %.*s; kept what was there\n", int(exchange.size()),
               exchange.data(), int(why.size()), why.data());
}

void OnlineClient::Send(What what, HttpClient::Kind kind, const std::string& url, const Fields& fields,
                        Exchange ex) {
  ex.what = what;
  HttpClient::Request request;
  request.kind = kind;
  request.url = url;
  request.deadlineMs = deadlineMs;
  request.maxBytes = kind == HttpClient::Kind::picture ? kPictureBytes : kReplyBytes;
  if (kind == HttpClient::Kind::formPost) request.body = HttpClient::FormEncode(fields);
  if (!http_) {
    // No network in this World: the exchange fails at once, as a server that is down would.
    HttpClient::Result none;
    none.error = "no network";
    Apply(ex, none);
    return;
  }
  ex.id = http_->Submit(std::move(request));
  ex.dueFrame = world().clock().frameCount + std::max(1, replyFrames);
  inFlight_.push_back(std::move(ex));
}

void OnlineClient::Update() {
  if (inFlight_.empty()) return;
  if (repliesAtFixedFrames) {
    // The exchanges due now, in the order they were sent, each waited for: the frame a reply is
    // applied on depends on the flags alone, never on how fast the server was.
    const int64_t frame = world().clock().frameCount;
    for (size_t i = 0; i < inFlight_.size();) {
      if (inFlight_[i].dueFrame > frame) {
        ++i;
        continue;
      }
      Exchange ex = std::move(inFlight_[i]);
      inFlight_.erase(inFlight_.begin() + long(i));
      http_->WaitFinished(ex.id, deadlineMs + 1000);
      arrived_.clear();
      http_->Collect(arrived_);
      // Others that finished meanwhile wait in the client for their own frames.
      HttpClient::Result mine;
      mine.error = "no reply within the deadline";
      for (HttpClient::Result& r : arrived_) {
        if (r.id == ex.id) {
          mine = std::move(r);
        } else {
          parked_.push_back(std::move(r));
        }
      }
      for (size_t k = 0; k < parked_.size(); ++k)
        if (parked_[k].id == ex.id) {
          mine = std::move(parked_[k]);
          parked_.erase(parked_.begin() + long(k));
          break;
        }
      if (!mine.ok && mine.error == "no reply within the deadline") http_->Cancel(ex.id);
      Apply(ex, mine);
      i = 0;  // Apply may have sent or cancelled exchanges
    }
    return;
  }
  arrived_.clear();
  http_->Collect(arrived_);
  for (HttpClient::Result& r : arrived_) {
    auto it =
        std::find_if(inFlight_.begin(), inFlight_.end(), [&](const Exchange& e) { return e.id == r.id; });
    if (it == inFlight_.end()) continue;
    Exchange ex = std::move(*it);
    inFlight_.erase(it);
    Apply(ex, r);
  }
}

void OnlineClient::Apply(const Exchange& ex, const HttpClient::Result& r) {
  if (!r.ok && ex.what != What::postPass && ex.what != What::weekReward && ex.what != What::picture &&
      ex.what != What::version) {
    if (http_) Refused(Name(int(ex.what)), r.error);
    return;
  }
  switch (ex.what) {
    case What::postPass:
      if (ex.generation != passGeneration_) return;
      if (http_ && (!r.ok || !IsDone(r.body)))
        Refused("score post", r.ok ? "the server did not take it" : r.error);
      // The reads go ahead whatever the post answered: a refused post must not stop the rivals.
      statusPost_ = true;
      ReadsAfterPost();
      return;
    case What::post:
    case What::postDC:
      if (!IsDone(r.body)) Refused(Name(int(ex.what)), "the server did not take it");
      return;
    case What::weekReward:
      if (ex.generation != passGeneration_) return;
      ApplyWeekReward(r);
      ReadRivals();
      return;
    case What::top:
      if (ex.generation == passGeneration_) ApplyTop(r);
      return;
    case What::rivals:
      if (ex.generation == passGeneration_) ApplyRivals(r);
      return;
    case What::claim:
      ApplyClaim(ex, r);
      return;
    case What::list:
      ApplyList(ex, r);
      return;
    case What::mission:
    case What::challenge: {
      const bool mission = ex.what == What::mission;
      auto record = mission ? ParseMission(r.body) : ParseChallenge(r.body);
      if (!record) return Refused(Name(int(ex.what)), "not a record of the day");
      (mission ? mission_ : challenge_) = *record;
      // The day's goals offer it (and take it at once while the game still accepts by itself).
      DailyGoals& daily = session_(*this).daily;
      mission ? daily.OfferMission(*record) : daily.OfferChallenge(*record);
      return;
    }
    case What::storeLink:
      if (auto a = ParseStoreAddress(r.body)) {
        if (!a->empty()) modules().linkStoreNow = *a;
      } else {
        Refused("store address", "not an http or https address");
      }
      return;
    case What::version:
    case What::picture:
      if (ex.done) ex.done(r);
      return;
    case What::topperUpdate:
    case What::like:
      return;
  }
}

// ---------------------------------------------------------------------------------------------
// The rival loader pass

void OnlineClient::CallStart() {
  Modules& m = modules();
  ++passGeneration_;
  // What an earlier pass still reads is stale now; posts and claims go on.
  for (size_t i = 0; i < inFlight_.size();) {
    What w = inFlight_[i].what;
    if (w == What::weekReward || w == What::top || w == What::rivals || w == What::postPass) {
      if (w != What::postPass && http_) http_->Cancel(inFlight_[i].id);
      if (w != What::postPass) {
        inFlight_.erase(inFlight_.begin() + long(i));
        continue;
      }
    }
    ++i;
  }
  statusPost_ = false;
  m.fbAvatarEnemy.clear();
  m.fbNameEnemy.clear();
  m.fbHighScore.clear();
  // Without an id nothing is posted and the post counts as done at once.
  PostScoreTo(What::postPass);
}

// After the post: the reward record (which names the player's row, new or not) and the top three;
// the rivals once that row is known, so the player is never queued as their own rival.
void OnlineClient::ReadsAfterPost() {
  Modules& m = modules();
  Exchange ex;
  ex.generation = passGeneration_;
  const std::string id = DeviceId();
  Send(What::top, HttpClient::Kind::formPost, m.linkGet,
       {{"table", "useCorvalin"}, {"limit", "3"}, {"order", "ScoreWeek"}}, ex);
  if (id == "Null") {
    ReadRivals();
    return;
  }
  Send(What::weekReward, HttpClient::Kind::formPost, m.linkGetTop, {{"table", "WeeklyReward"}, {"myID", id}},
       ex);
}

void OnlineClient::ReadRivals() {
  Modules& m = modules();
  Exchange ex;
  ex.generation = passGeneration_;
  if (m.countryEnemy == 1)
    Send(What::rivals, HttpClient::Kind::formPost, m.linkGetCountry,
         {{"table", "useCorvalin"},
          {"limit", std::to_string(m.maxListRank)},
          {"country", CountryCode()},
          {"order", "ScoreWeek"}},
         ex);
}

void OnlineClient::PostScore() { PostScoreTo(What::post); }
void OnlineClient::PostScoreDC() { PostScoreTo(What::postDC); }

void OnlineClient::PostScoreTo(What what) {
  Modules& m = modules();
  const std::string id = DeviceId();
  Exchange ex;
  ex.generation = passGeneration_;
  if (id == "Null") {
    // Nothing is sent without an id; the pass counts the post as done.
    if (what == What::postPass) {
      HttpClient::Result done;
      done.ok = true;
      done.body = "Done";
      ex.what = what;
      Apply(ex, done);
    }
    return;
  }
  const bool doge = what == What::postDC;
  Fields f{{"table", "useCorvalin"},
           {"idUser", id},
           {"name", m.fbName},
           {"avatar", m.fbLinkAvatar.empty() ? std::string("Null") : m.fbLinkAvatar},
           {"score", Rounded(m.totalScore)},
           {doge ? "scoreDoge" : "scoreWeek", Rounded(doge ? m.totalScoreDoge : m.totalScoreWeek)},
           {"country", CountryCode()},
           {"win", "0"},
           {"lose", "0"},
           {"fail", "0"}};
  Send(what, HttpClient::Kind::formPost, doge ? m.linkPostDCScore : m.linkPost, f, ex);
}

void OnlineClient::SeeWeek(const std::vector<LeaderboardRow>& rows) {
  if (rows.empty()) return;
  int64_t week = rows.front().week;
  // A new week starts its lists from nothing: the best posted last week is not this week's.
  if (weekSeen_ != 0 && week > weekSeen_) {
    Modules& m = modules();
    m.totalScoreWeek = 0;
    m.totalScoreDoge = 0;
  }
  weekSeen_ = std::max(weekSeen_, week);
}

void OnlineClient::ApplyTop(const HttpClient::Result& r) {
  ListReply reply = ParseList(r.body);
  if (reply.kind == ListReply::Kind::broken) return Refused("top three", reply.why);
  if (reply.kind == ListReply::Kind::noData) return;
  SeeWeek(reply.rows);
  Modules& m = modules();
  // One row is a leader too.
  const LeaderboardRow& first = reply.rows.front();
  m.scoreTop = int32_t(std::clamp<int64_t>(first.shown, 0, INT32_MAX));
  m.linkIconTop = first.avatar;
  m.codeCountryTop = first.country;
  std::array<std::string, 3> ids{"-1", "-1", "-1"};
  for (size_t k = 0; k < 3 && k < reply.rows.size(); ++k) ids[k] = reply.rows[k].id;
  PostUpdateTopper("", Join(ids), "");
  LoadImageTop();
}

void OnlineClient::ApplyRivals(const HttpClient::Result& r) {
  ListReply reply = ParseList(r.body);
  if (reply.kind == ListReply::Kind::broken) return Refused("rivals", reply.why);
  if (reply.kind == ListReply::Kind::noData) return;
  SeeWeek(reply.rows);
  Modules& m = modules();
  // The queues are this pass's alone: CallStart emptied them and a stale reply never gets here.
  m.fbNameEnemy.clear();
  m.fbHighScore.clear();
  m.fbAvatarEnemy.clear();
  for (const LeaderboardRow& row : reply.rows) {
    if (row.id == m.myIDDB) continue;  // the player is no rival of their own
    if (double(row.shown) < double(m.totalScore)) continue;
    m.fbNameEnemy.push_back(row.name);
    m.fbHighScore.push_back(float(row.shown));
    m.fbAvatarEnemy.push_back(row.avatar);
  }
}

// ---------------------------------------------------------------------------------------------
// The weekly reward

void OnlineClient::ApplyWeekReward(const HttpClient::Result& r) {
  if (!r.ok) {
    if (http_) Refused("weekly reward", r.error);
    return;
  }
  std::string_view body = TrimEnd(r.body);
  if (body.empty() || body == "null") return;
  auto record = ParseRewardRecord(body);
  if (!record) return Refused("weekly reward", "not a reward record");
  Modules& m = modules();
  m.lastWeek = record->week;
  m.idGetReward = Join(record->ids);
  m.statusGetReward = Join(record->flags);
  m.myIDDB = record->myId;
  int place = RewardPlace(*record);
  // Claimed once: not while a claim is on its way, never for a week this device was paid.
  if (place == 0 || claiming_ || PaidWeek() == record->week) return;
  std::array<std::string, 3> flags = record->flags;
  flags[size_t(place - 1)] = "1";
  m.statusGetReward = Join(flags);
  claiming_ = true;
  Exchange ex;
  ex.detail = place;
  ex.week = record->week;
  Send(What::claim, HttpClient::Kind::formPost, m.linkPostTop,
       {{"table", "WeeklyReward"},
        {"week", record->week},
        {"sttoper", m.statusGetReward},
        {"myID", DeviceId()}},
       ex);
}

void OnlineClient::ApplyClaim(const Exchange& ex, const HttpClient::Result& r) {
  claiming_ = false;
  if (!IsDone(r.body)) return Refused("reward claim", "the server did not confirm it");
  if (PaidWeek() == ex.week) return;
  // Paid only now that the server holds the claim; the main page shows it.
  session_(*this).save().store().SaveData(kPaidWeekKey, ex.week, true);
  modules().typeWeekReward = ex.detail;
}

void OnlineClient::PostUpdateTopper(const std::string& week, const std::string& idtoper,
                                    const std::string& sttoper) {
  Fields f{{"table", "WeeklyReward"}};
  if (!week.empty()) f.emplace_back("week", week);
  if (!idtoper.empty()) f.emplace_back("idtoper", idtoper);
  if (!sttoper.empty()) f.emplace_back("sttoper", sttoper);
  Send(What::topperUpdate, HttpClient::Kind::formPost, modules().linkPostTop, f, {});
}

// ---------------------------------------------------------------------------------------------
// Lists, likes, the day's records, the store, pictures

void OnlineClient::GetList(List list) {
  Modules& m = modules();
  const std::string limit = std::to_string(m.maxListRank);
  Fields f{{"table", "useCorvalin"}, {"limit", limit}};
  std::string url = m.linkGetRank;
  auto band = [&](const char* min, const char* max) {
    f.emplace_back("order", "Score");
    f.emplace_back("minScore", min);
    if (max) f.emplace_back("maxScore", max);
  };
  switch (list) {
    case List::world:
      url = m.linkGet;
      f.emplace_back("order", "ScoreWeek");
      break;
    case List::country:
      url = m.linkGetCountry;
      f.emplace_back("country", CountryCode());
      f.emplace_back("order", "ScoreWeek");
      break;
    case List::dogecoin:
      url = m.linkGetDCScore;
      f.emplace_back("order", "ScoreDoge");
      break;
    case List::legendary:
      band("10000000", nullptr);
      break;
    case List::diamond:
      band("1000000", "10000000");
      break;
    case List::gold:
      band("500000", "1000000");
      break;
    case List::silver:
      band("100000", "500000");
      break;
  }
  Exchange ex;
  ex.detail = int(list);
  ex.generation = ++listAsked_[size_t(list)];
  Send(What::list, HttpClient::Kind::formPost, url, f, ex);
}

void OnlineClient::ApplyList(const Exchange& ex, const HttpClient::Result& r) {
  size_t k = size_t(ex.detail);
  if (ex.generation != listAsked_[k]) return;  // a newer request is on its way
  ListReply reply = ParseList(r.body);
  if (reply.kind == ListReply::Kind::broken) return Refused("list", reply.why);
  if (reply.kind == ListReply::Kind::noData) return;
  if (List(k) == List::world || List(k) == List::country || List(k) == List::dogecoin) SeeWeek(reply.rows);
  lists_[k] = std::move(reply.rows);
  ++listVersions_[k];
}

int OnlineClient::ClickLike(const std::string& idLike, int shownCount) {
  if (idLike.empty()) return shownCount;
  Modules& m = modules();
  std::vector<std::string>& liked = m.listIDLike;
  auto it = std::find(liked.begin(), liked.end(), idLike);
  int count = shownCount;
  const char* status = "add";
  if (it == liked.end()) {
    liked.push_back(idLike);
    if (liked.size() > kMaxLikes) liked.erase(liked.begin());
    count = shownCount + 1;
  } else {
    if (shownCount < 1) return shownCount;
    liked.erase(it);
    count = shownCount - 1;
    status = "rem";
  }
  session_(*this).save().SaveListIDLike();
  Fields f{{"table", "useCorvalin"}, {"id", idLike}, {"like", status}};
  // The server counts one like per device and row when the device says who it is.
  if (std::string id = DeviceId(); id != "Null") f.emplace_back("myID", id);
  Send(What::like, HttpClient::Kind::formPost, m.linkLike, f, {});
  return count;
}

void OnlineClient::GetValueMissions() {
  Send(What::mission, HttpClient::Kind::formPost, modules().linkGetMissions, {{"table", "MissionsTarvo"}},
       {});
}

void OnlineClient::GetValueChallenge() {
  Send(What::challenge, HttpClient::Kind::formPost, modules().linkGetChallenge, {{"table", "ChallengeTarvo"}},
       {});
}

void OnlineClient::GetLinkStore() {
  Send(What::storeLink, HttpClient::Kind::formPost, modules().linkChange,
       {{"index", modules().linkStoreGame}}, {});
}

void OnlineClient::CheckVersionAsset(std::function<void(int64_t)> callBack) {
  Exchange ex;
  ex.done = [callBack = std::move(callBack)](const HttpClient::Result& r) {
    if (callBack) callBack(r.ok ? ParseBundleVersion(r.body) : 0);
  };
  Send(What::version, HttpClient::Kind::get, modules().linkVersionData, {}, std::move(ex));
}

void OnlineClient::LoadPicture(const std::string& url, std::function<void(const HttpClient::Picture&)> done) {
  if (url.empty() || url == "Null") return;
  Exchange ex;
  ex.done = [done = std::move(done)](const HttpClient::Result& r) {
    if (r.ok && done) done(r.picture);
  };
  Send(What::picture, HttpClient::Kind::picture, url, {}, std::move(ex));
}

void OnlineClient::LoadImageTop() {
  LoadPicture(modules().linkIconTop, [this](const HttpClient::Picture& p) { avatarTop_ = p; });
}

}  // namespace vt
