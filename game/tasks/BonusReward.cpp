#include "game/tasks/BonusReward.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/platform/Numbers.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/core/GameSession.h"

namespace vt {

namespace {
int32_t AddCapped(int32_t total, int amount, int64_t cap = INT32_MAX) {
  const int64_t sum = int64_t(total) + int64_t(std::max(amount, 0));
  return int32_t(std::max<int64_t>(total, std::min(sum, cap)));
}

GameObject* Child(GameObject* o, int i) { return o && i < o->childCount() ? o->GetChild(i) : nullptr; }
}  // namespace

bool BonusKindFromInt(int value, BonusKind& out) {
  if (value < 0 || value >= kBonusKindCount) return false;
  out = BonusKind(value);
  return true;
}

std::string_view BonusKindName(int kind) {
  static constexpr std::string_view kNames[kBonusKindCount] = {
      "coins", "keys", "hoverboards", "head starts", "score boosters", "wheel spins", "scratch cards"};
  return kind >= 0 && kind < kBonusKindCount ? kNames[kind] : std::string_view{};
}

int ApplyBonusReward(GameSession& session, BonusKind kind, int amount) {
  Modules& m = session.modules;
  const bool store = session.attached();
  switch (kind) {
    case BonusKind::coins:
      amount = RoundToInt(double(std::max(amount, 100)) / 100.0) * 100;
      m.totalCoin = AddCapped(m.totalCoin, amount);
      if (store) session.save().SaveCoin();
      break;
    case BonusKind::keys:
      m.totalKey = AddCapped(m.totalKey, amount);
      if (store) session.save().SaveKey();
      break;
    case BonusKind::hoverboards:
      m.totalSkis = AddCapped(m.totalSkis, amount, m.maxHoverboard);
      if (store) session.save().SaveSkis();
      break;
    case BonusKind::headStarts:
      m.totalHeadStart = AddCapped(m.totalHeadStart, amount, m.maxHeadstart);
      if (store) session.save().SaveHeadStart();
      break;
    case BonusKind::scoreBoosters:
      m.totalScoreBooster = AddCapped(m.totalScoreBooster, amount, m.maxScorebooster);
      if (store) session.save().SaveScoreBooster();
      break;
    case BonusKind::wheelSpins:
      m.totalWheelSpin = AddCapped(m.totalWheelSpin, amount);
      if (store) session.save().SaveSpinWheel();
      break;
    case BonusKind::scratchCards:
      // Stored as owed cards for the scratch-card page to spend, so a closed game loses none.
      m.totalScratchCard = AddCapped(m.totalScratchCard, amount);
      if (store) session.save().SaveScratchCard();
      break;
  }
  return amount;
}

void ShowBonusPanel(GameSession& session, BonusKind kind, std::string_view title, int amount,
                    bool bonusCard) {
  Modules& m = session.modules;
  m.effectBonusCard = bonusCard;
  GameObject* panel = m.panelBonus;
  if (!panel) return;
  panel->SetActive(true);
  GameObject* content = Child(panel, 1);
  if (GameObject* t = Child(content, 0)) {
    t->SetActive(!title.empty());
    if (UiText* text = t->GetComponent<UiText>()) text->text = std::string(title);
  }
  if (GameObject* i = Child(content, 1)) {
    UiImage* icon = i->GetComponent<UiImage>();
    const size_t k = size_t(kind);
    if (icon && k < m.listIconBonus.size()) icon->sprite = m.listIconBonus[k];
  }
  if (GameObject* a = Child(content, 2))
    if (UiText* text = a->GetComponent<UiText>()) text->text = "x" + std::to_string(amount);
  if (GameObject* n = Child(content, 3))
    if (UiText* text = n->GetComponent<UiText>()) text->text = std::string(BonusKindName(int(kind)));
}

int BonusMissionsChallenge(GameSession& session, BonusKind kind, std::string_view title, int valueBonus,
                           bool bonusCard) {
  const int credited = ApplyBonusReward(session, kind, valueBonus);
  ShowBonusPanel(session, kind, title, credited, bonusCard);
  return credited;
}

}  // namespace vt
