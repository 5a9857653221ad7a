/*
 * Turns the day's mission and challenge records into progress, panels and a pay-out, with the
 * shared state in session_.modules. A record is parsed when offered, copied into the slot in use
 * when taken, and unpacked into plain counters by ResetMissions or ResetChallenge; the token
 * handlers then work on those counters alone. An empty record in use means there is none, which
 * most handlers test first. The counters must therefore be reset after a record is taken and
 * before tokens are counted. Completion moves the record into the old slot, so that the same offer
 * can be refused later.
 */
#include "game/tasks/DailyGoals.h"

#include <charconv>
#include <vector>

#include "engine/platform/Random.h"
#include "engine/scene/World.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/core/GameSession.h"
#include "game/tasks/BonusReward.h"
#include "game/tasks/PanelAutoHide.h"
#include "game/text/TextTable.h"

namespace vt {

namespace {
// Keeps empty fields, so "a;;b" gives three parts and an empty text gives one; the exact field
// counts checked by the parsers rely on this. The parts are views into s and must not outlive it.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t end = s.find(sep, start);
    parts.push_back(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// A plain decimal number, all of the text, within [lo, hi].
bool Number(std::string_view text, int lo, int hi, int& out) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first character it can't use, so "12a" is caught by the end test, and
  // an overflowing number by ec. out is left alone on failure.
  if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

// Two gates: the number must be within the count of kinds, and BonusKindFromInt must accept it
// too. out may already be written when the second one refuses, so callers parse into a local
// record.
bool RewardKind(std::string_view text, int& out) {
  BonusKind k;
  return Number(text, 0, kBonusKindCount - 1, out) && BonusKindFromInt(out, k);
}
}  // namespace

// The first two fields must be present but are not examined. In "7;3;2;25;1;100" the token is 2,
// the count 25, the reward kind 1 and the amount 100. out is written only once every field has
// passed, so a caller keeps its old value on failure.
bool DailyGoals::ParseMission(std::string_view record, Mission& out) {
  const auto f = Split(record, ';');
  Mission m;
  // The size test must come first, as the others index into f.
  if (f.size() != 6 || !Number(f[2], 0, kMissionTokens - 1, m.token) || !Number(f[3], 1, 1000000, m.count) ||
      !RewardKind(f[4], m.reward) || !Number(f[5], 1, 1000000000, m.amount))
    return false;
  out = m;
  return true;
}

bool DailyGoals::ParseChallenge(std::string_view record, Challenge& out) {
  const auto f = Split(record, ';');
  if (f.size() != 5 || f[2].empty() || f[2].size() > kMaxWord) return false;
  // Capital letters only: a word is shown as rich text, where anything else could be markup.
  for (char c : f[2])
    if (c < 'A' || c > 'Z') return false;
  Challenge c;
  c.word = std::string(f[2]);
  const auto range = Split(f[4], ',');
  // The upper bound must exceed the lower one, so the later draw from min to max - 1 has at least
  // one value: "50,51" always pays 50, while "50,50" is refused.
  if (!RewardKind(f[3], c.reward) || range.size() != 2 || !Number(range[0], 0, 1000000000, c.min) ||
      !Number(range[1], 0, 1000000000, c.max) || c.max <= c.min)
    return false;
  out = std::move(c);
  return true;
}

// Parses again rather than testing for an empty string, so a stored record that doesn't read
// counts as inactive even before ResetMissions drops it.
bool DailyGoals::MissionActive() const {
  Mission m;
  return ParseMission(session_.modules.dataMissionsUse, m);
}

bool DailyGoals::ChallengeActive() const {
  Challenge c;
  return ParseChallenge(session_.modules.dataChallengeUse, c);
}

// Both slots are saved together because completion changes both. While the session is not attached
// nothing is saved, and the change stays in session_.modules.
void DailyGoals::SaveMissions() {
  if (!session_.attached()) return;
  session_.save().SaveDataMissions();
  session_.save().SaveDataMissionsOld();
}

void DailyGoals::SaveChallenge() {
  if (!session_.attached()) return;
  session_.save().SaveDataChallenge();
  session_.save().SaveDataChallengeOld();
}

bool DailyGoals::OfferMission(std::string_view record) {
  Modules& m = session_.modules;
  Mission parsed;
  if (!ParseMission(record, parsed)) return false;
  // The whole text is compared, id and day included, so the same goal under another day is a new
  // offer. While newMissions is set, even an equal record is accepted.
  if (!m.newMissions && record == m.dataMissionsOld) return false;  // already completed today
  m.dataMissionsNew = std::string(record);
  // The offered slot must be filled before this call, which copies from it.
  if (m.autoGetMissions) GetNewMissions();
  return true;
}

bool DailyGoals::OfferChallenge(std::string_view record) {
  Modules& m = session_.modules;
  Challenge parsed;
  if (!ParseChallenge(record, parsed)) return false;
  if (!m.newChallenge && record == m.dataChallengeOld) return false;
  m.dataChallengeNew = std::string(record);
  if (m.autoGetChallenge) GetNewChallenge();
  return true;
}

// The record is copied first because ResetMissions reads the slot in use. Clearing autoGetMissions
// makes this automatic taking a single event: later offers wait for the player unless the flag is
// set again.
void DailyGoals::GetNewMissions() {
  Modules& m = session_.modules;
  m.dataMissionsUse = m.dataMissionsNew;
  SaveMissions();
  ResetMissions();
  m.autoGetMissions = false;
}

void DailyGoals::GetNewChallenge() {
  Modules& m = session_.modules;
  m.dataChallengeUse = m.dataChallengeNew;
  SaveChallenge();
  ResetChallenge();
  m.autoGetChallenge = false;
}

// Leaves dataMissionsOld alone, so a cancelled mission is not taken for a completed one and can be
// offered again. The counters stay too, but mean nothing while the record is empty.
void DailyGoals::CancelMissions() {
  session_.modules.dataMissionsUse.clear();
  SaveMissions();
}

void DailyGoals::CancelChallenge() {
  session_.modules.dataChallengeUse.clear();
  SaveChallenge();
}

void DailyGoals::ResetMissions() {
  Modules& m = session_.modules;
  if (m.dataMissionsUse.empty()) return;
  Mission parsed;
  // A record that fails here is cleared and saved as cleared, so it is not met again at the next
  // reset.
  if (!ParseMission(m.dataMissionsUse, parsed)) {
    CancelMissions();
    return;
  }
  m.indexItemMissions = parsed.token;
  m.totalItemMissions = parsed.count;
  m.indexBonusMissions = parsed.reward;
  m.totalBonusMissions = parsed.amount;
  m.runItemMissions = 0;
}

void DailyGoals::ResetChallenge() {
  Modules& m = session_.modules;
  if (m.dataChallengeUse.empty()) return;
  Challenge parsed;
  if (!ParseChallenge(m.dataChallengeUse, parsed)) {
    CancelChallenge();
    return;
  }
  m.listTextRequire.clear();
  // One string per letter: "CAT" becomes "C", "A", "T". The position in this list is what tells
  // repeated letters apart.
  for (char c : parsed.word) m.listTextRequire.emplace_back(1, c);
  m.listTextColect.clear();
  m.indexBonusChallenge = parsed.reward;
  // max is exclusive; the game's draw is inclusive at both ends.
  Random* random = session_.world() ? session_.world()->Find<Random>() : nullptr;
  // The amount is drawn at the reset, not at completion, so it stays fixed until the next reset. A
  // range of "50,101" draws from 50 to 100; without a Random the minimum is paid.
  m.totalBonusChallenge = random ? random->Range(parsed.min, parsed.max - 1) : parsed.min;
}

// Letters are due strictly in order, so the number collected is also the index of the next one:
// with "C" of "CAT" collected, this gives "A" and position 1. The outputs are untouched when it
// returns false.
bool DailyGoals::NextLetter(std::string& letter, int& position) const {
  const Modules& m = session_.modules;
  if (m.dataChallengeUse.empty() || m.listTextColect.size() >= m.listTextRequire.size()) return false;
  position = int(m.listTextColect.size());
  letter = m.listTextRequire[size_t(position)];
  return true;
}

Color DailyGoals::TokenColor(int token) {
  static const Color kTokens[kMissionTokens] = {
      {0.95f, 0.35f, 0.35f, 1}, {0.35f, 0.85f, 0.45f, 1}, {0.35f, 0.6f, 1, 1}, {0.85f, 0.45f, 0.95f, 1}};
  // A token outside the table gets white instead of reading past its end.
  return token >= 0 && token < kMissionTokens ? kTokens[token] : Color{1, 1, 1, 1};
}

void DailyGoals::UpdateValueMissions() {
  Modules& m = session_.modules;
  GameObject* panel = m.panelMissions;
  if (!panel) return;
  if (GameObject* icon = Modules::SearchByName(panel, "IconMissions"))
    if (auto* img = icon->GetComponent<UiImage>()) img->color = TokenColor(m.indexItemMissions);
  // The label sits in an object of the same name as its parent, hence the two searches; if either
  // finds nothing, the text is left as it was.
  GameObject* outer = Modules::SearchByName(panel, "TextMissions");
  GameObject* inner = outer ? Modules::SearchByName(outer, "TextMissions") : nullptr;
  if (auto* t = inner ? inner->GetComponent<UiText>() : nullptr)
    t->text = std::to_string(m.runItemMissions) + "/" + std::to_string(m.totalItemMissions);
}

void DailyGoals::UpdateValueChallenge() {
  Modules& m = session_.modules;
  GameObject* content = m.panelChallenge ? Modules::SearchByName(m.panelChallenge, "Content") : nullptr;
  if (!content) return;
  // The panel holds a slot per letter a word may have, made once: a run never builds objects.
  const Color kCollected{1, 0.85f, 0.1f, 1}, kWanted{0, 40.0f / 255, 70.0f / 255, 1};
  const size_t letters = m.listTextRequire.size();
  // Centres the word on the panel: three letters stand at -34, 0 and 34. The test for zero keeps
  // the unsigned letters - 1 from wrapping round.
  const float step = 34, x0 = -step * 0.5f * float(letters > 0 ? letters - 1 : 0);
  for (int i = 0; i < content->childCount(); ++i) {
    GameObject* slot = content->GetChild(i);
    const bool used = size_t(i) < letters;
    // Slots beyond the word are switched off, so a short word shows nothing left over from a
    // longer one.
    slot->SetActive(used);
    if (!used) continue;
    if (auto* t = slot->GetComponent<UiText>()) {
      t->text = m.listTextRequire[size_t(i)];
      t->color = size_t(i) < m.listTextColect.size() ? kCollected : kWanted;
    }
    if (auto* r = slot->GetComponent<UiRect>()) r->anchoredPosition = {x0 + step * float(i), 0};
  }
}

void DailyGoals::ShowChallengeForAMoment() {
  Modules& m = session_.modules;
  if (!m.panelChallenge) return;
  // The letters are brought up to date before the panel appears. Without a PanelAutoHide the panel
  // then stays until HideMissionsChallenge or the last letter closes it.
  UpdateValueChallenge();
  if (auto* hide = m.panelChallenge->GetComponent<PanelAutoHide>())
    hide->ShowFor(kChallengeShown);
  else
    m.panelChallenge->SetActive(true);
}

void DailyGoals::ShowMissionsChallenge() {
  Modules& m = session_.modules;
  if (!m.dataMissionsUse.empty() && m.panelMissions) {
    UpdateValueMissions();
    m.panelMissions->SetActive(true);
  }
  if (!m.dataChallengeUse.empty()) ShowChallengeForAMoment();
}

void DailyGoals::HideMissionsChallenge() {
  Modules& m = session_.modules;
  if (m.panelMissions) m.panelMissions->SetActive(false);
  if (m.panelChallenge) m.panelChallenge->SetActive(false);
}

void DailyGoals::MissionTokenTaken() {
  Modules& m = session_.modules;
  if (m.dataMissionsUse.empty()) return;
  m.runItemMissions += 1;
  // With a total of 3, the first two tokens only update the panel and the third goes on to the
  // pay-out.
  if (m.runItemMissions < m.totalItemMissions) {
    UpdateValueMissions();
    if (m.panelMissions) m.panelMissions->SetActive(true);
    return;
  }
  // Clearing this flag is what makes OfferMission compare against the old record. That record must
  // be copied before the one in use is cleared, and both are changed before the save.
  m.newMissions = false;
  m.dataMissionsOld = m.dataMissionsUse;
  m.dataMissionsUse.clear();
  SaveMissions();
  if (m.panelMissions) m.panelMissions->SetActive(false);
  BonusKind kind;
  // The reward comes from the counters set by ResetMissions, so clearing the record above doesn't
  // lose it.
  if (BonusKindFromInt(m.indexBonusMissions, kind))
    BonusMissionsChallenge(session_, kind, TextTable::English("playMissionComplete"), m.totalBonusMissions,
                           false);
  session_.audio.PlayAudioClipFree(session_.audio.clips.audioChallMissDone);
}

void DailyGoals::LetterTaken(int position) {
  Modules& m = session_.modules;
  // Only the letter next in order counts: with two collected, a token for position 1 or 3 is
  // ignored. This also keeps a second token for the same place from counting twice.
  if (m.dataChallengeUse.empty() || position != int(m.listTextColect.size()) ||
      size_t(position) >= m.listTextRequire.size())
    return;
  m.listTextColect.push_back(m.listTextRequire[size_t(position)]);
  if (m.listTextColect.size() < m.listTextRequire.size()) {
    ShowChallengeForAMoment();
    return;
  }
  if (TaskReporter* tasks = session_.taskReporter.get()) tasks->Report(TaskEvent::challengeDone, 1);
  m.newChallenge = false;
  m.dataChallengeOld = m.dataChallengeUse;
  m.dataChallengeUse.clear();
  SaveChallenge();
  if (m.panelChallenge) m.panelChallenge->SetActive(false);
  BonusKind kind;
  if (BonusKindFromInt(m.indexBonusChallenge, kind))
    BonusMissionsChallenge(session_, kind, TextTable::English("playChallengeComplete"), m.totalBonusChallenge,
                           false);
  session_.audio.PlayAudioClipFree(session_.audio.clips.audioChallMissDone);
}

}  // namespace vt
