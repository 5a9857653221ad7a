// The mission and the challenge of the day on the client: their records checked as they arrive and
// as they are read back, their progress within a run, and their pay-out. One per GameSession.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Math.h"

namespace vt {

class GameSession;

class DailyGoals {
 public:
  // The mission token kinds the track shows; the server draws from the same number.
  static constexpr int kMissionTokens = 4;
  static constexpr size_t kMaxWord = 12;

  struct Mission {
    int token = 0;   // which token kind to collect
    int count = 0;   // how many in one run
    int reward = 0;  // reward kind
    int amount = 0;
  };
  struct Challenge {
    std::string word;  // capital letters only
    int reward = 0;
    int min = 0, max = 0;  // amount drawn from [min, max)
  };
  // A record as the server sends it ("id;day;token;count;reward;amount"). False for anything that
  // does not hold exactly these fields with usable values: the game then has no mission.
  static bool ParseMission(std::string_view record, Mission& out);
  // "id;day;WORD;reward;min,max".
  static bool ParseChallenge(std::string_view record, Challenge& out);

  explicit DailyGoals(GameSession& session) : session_(session) {}
  DailyGoals(const DailyGoals&) = delete;
  DailyGoals& operator=(const DailyGoals&) = delete;

  // A fetched record: false (nothing kept) when it is broken, or is the one already completed
  // today. Otherwise it is offered, and taken at once while the game still accepts by itself.
  bool OfferMission(std::string_view record);
  bool OfferChallenge(std::string_view record);
  // The player takes the offered record, or cancels the active one.
  void GetNewMissions();
  void GetNewChallenge();
  void CancelMissions();
  void CancelChallenge();

  // A run starts (and a record is taken): the active record's progress starts from nothing. A
  // stored record that no longer reads is dropped.
  void ResetMissions();
  void ResetChallenge();

  bool MissionActive() const;
  bool ChallengeActive() const;
  // The letter a letter token placed now carries and its place in the word; false when none is due.
  bool NextLetter(std::string& letter, int& position) const;

  // The run's panels: the mission's token and "collected/total"; the challenge's word with the
  // letters collected in yellow. ShowMissionsChallenge opens them as a run starts (the challenge
  // for a moment).
  void UpdateValueMissions();
  void UpdateValueChallenge();
  void ShowMissionsChallenge();
  void HideMissionsChallenge();
  void ShowChallengeForAMoment();
  // Seconds the challenge panel stays after a run starts or a letter is taken.
  static constexpr float kChallengeShown = 2;
  // The colour of each mission token kind, on the track and on the panel.
  static Color TokenColor(int token);

  // A mission token was taken: one more, and the reward once the count is reached.
  void MissionTokenTaken();
  // A letter token was taken; one placed before an earlier letter was collected is stale and ignored.
  void LetterTaken(int position);

 private:
  void SaveMissions();
  void SaveChallenge();

  GameSession& session_;
};

}  // namespace vt
