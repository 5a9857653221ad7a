// The game's side of the online protocol: score posts, the rival loader pass of every run reset,
// the lists, likes, the weekly reward claim, the mission and challenge of the day, the store address,
// the bundle version and avatar pictures. Transfers run on the World's HttpClient; replies are
// applied here, in this component's per-frame step and nowhere else. On "LoadListEnemy"; owned by it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/HttpClient.h"
#include "engine/scene/Component.h"
#include "game/core/GameSession.h"
#include "game/online/OnlineReplies.h"

namespace vt {

class OnlineClient : public Behaviour<OnlineClient>, public ScorePoster {
  VT_COMPONENT(OnlineClient)
 public:
  // The lists the pages read (weekly world, weekly country, Dogecoin, the four all-time bands).
  enum class List { world, country, dogecoin, legendary, diamond, gold, silver };
  static constexpr int kLists = 7;

  // How the run meets the network: the server's label for the dump ("" when none), and whether
  // replies are applied at fixed frames (headless: a reply waits for the frame it is due on, and
  // that frame waits for it) or as they arrive (a window: the frame never waits).
  std::string serverLabel;
  bool repliesAtFixedFrames = false;
  // Frames between sending an exchange and applying its reply when they are fixed.
  int replyFrames = 6;
  // Longest a transfer may take before it counts as failed (the game's maxTime).
  int deadlineMs = 10000;

  static void Reflect(TypeBuilder<OnlineClient>& t) {
    t.field("replyFrames", &OnlineClient::replyFrames).field("deadlineMs", &OnlineClient::deadlineMs);
  }

  OnlineClient() = default;
  OnlineClient(const OnlineClient& o)
      : Behaviour(o),
        serverLabel(o.serverLabel),
        repliesAtFixedFrames(o.repliesAtFixedFrames),
        replyFrames(o.replyFrames),
        deadlineMs(o.deadlineMs) {}

  // One pass of the rival loader (every run reset): the queues emptied, an earlier pass's reads
  // cancelled and the score posted; once the post has answered, the world's top three and the
  // weekly reward record are read, and after the record (which names the player's own row) the
  // rivals, when country rivals are on.
  void CallStart();
  // True once this pass's score post has finished (or was not sent).
  bool statusPost() const { return statusPost_; }

  // ScorePoster: the posts of the HUD and the pause. The reply only reaches the log.
  void PostScore() override;
  void PostScoreDC() override;

  // Asks for a list; its newest answer replaces the list held (an older answer that arrives later
  // is dropped). "null", empty and broken replies leave the list as it was.
  void GetList(List list);
  const std::vector<LeaderboardRow>& list(List l) const { return lists_[size_t(l)]; }
  // Counts the answers that replaced the list, so a page knows when to rebuild.
  int listVersion(List l) const { return listVersions_[size_t(l)]; }

  // The like button of a row whose id is idLike and whose read-out shows shownCount: toggles the
  // player's like, keeps the last 100 ids liked, and posts it. Returns the count to show, or
  // shownCount when nothing happened (no id, or unliking a row showing 0).
  int ClickLike(const std::string& idLike, int shownCount);

  // The day's mission and challenge, held for the task list; asked for when the game starts.
  void GetValueMissions();
  void GetValueChallenge();
  const std::string& missionOfDay() const { return mission_; }
  const std::string& challengeOfDay() const { return challenge_; }

  // The store address (into linkStoreNow) and the content bundle's version (0 when unknown).
  void GetLinkStore();
  void CheckVersionAsset(std::function<void(int64_t)> callBack);

  // A picture from an address of a row (http or https only), scaled to fit 128 x 128 off the main
  // thread; done hears it only when it came. LoadImageTop keeps the world leader's.
  void LoadPicture(const std::string& url, std::function<void(const HttpClient::Picture&)> done);
  void LoadImageTop();
  const HttpClient::Picture& avatarTop() const { return avatarTop_; }

  // Exchanges sent and not yet applied.
  int pending() const { return int(inFlight_.size()); }
  // The week the lists last named (0 before any).
  int64_t weekSeen() const { return weekSeen_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  enum class What {
    postPass,
    post,
    postDC,
    weekReward,
    top,
    rivals,
    topperUpdate,
    claim,
    like,
    list,
    mission,
    challenge,
    storeLink,
    version,
    picture
  };
  struct Exchange {
    uint64_t id = 0;
    int64_t dueFrame = 0;
    What what = What::post;
    uint64_t generation = 0;
    int detail = 0;  // the list kind, the claimed place
    std::string week;
    std::function<void(const HttpClient::Result&)> done;  // pictures and the version check
  };
  using Fields = std::vector<std::pair<std::string, std::string>>;

  void Send(What what, HttpClient::Kind kind, const std::string& url, const Fields& fields, Exchange ex);
  void Apply(const Exchange& ex, const HttpClient::Result& result);
  void Refused(std::string_view exchange, std::string_view why) const;
  void ReadsAfterPost();
  void ReadRivals();
  void PostScoreTo(What what);
  void PostUpdateTopper(const std::string& week, const std::string& idtoper, const std::string& sttoper);
  void ApplyList(const Exchange& ex, const HttpClient::Result& r);
  void ApplyRivals(const HttpClient::Result& r);
  void ApplyTop(const HttpClient::Result& r);
  void ApplyWeekReward(const HttpClient::Result& r);
  void ApplyClaim(const Exchange& ex, const HttpClient::Result& r);
  void SeeWeek(const std::vector<LeaderboardRow>& rows);
  std::string DeviceId() const;
  std::string CountryCode() const;
  std::string PaidWeek() const;

  HttpClient* http_ = nullptr;
  std::vector<Exchange> inFlight_;
  std::vector<HttpClient::Result> arrived_;
  std::vector<HttpClient::Result> parked_;  // finished before their fixed frame
  uint64_t passGeneration_ = 0;
  bool statusPost_ = false;
  bool claiming_ = false;
  std::array<std::vector<LeaderboardRow>, kLists> lists_{};
  std::array<uint64_t, kLists> listAsked_{};
  std::array<int, kLists> listVersions_{};
  std::string mission_, challenge_;
  HttpClient::Picture avatarTop_;
  int64_t weekSeen_ = 0;

  Modules& modules() const { return session_(*this).modules; }
  SessionRef session_;
};

}  // namespace vt
