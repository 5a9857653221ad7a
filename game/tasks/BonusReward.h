// The one reward routine that missions, challenges, task pages and the bonus scenes pay through:
// the reward applied to the record and stored, and the bonus panel that shows it. Stateless.
#pragma once

#include <string_view>

namespace vt {

class GameSession;

// The reward kinds, by the numbers the server and the content use.
enum class BonusKind : int {
  coins = 0,
  keys = 1,
  hoverboards = 2,
  headStarts = 3,
  scoreBoosters = 4,
  wheelSpins = 5,
  scratchCards = 6
};
inline constexpr int kBonusKindCount = 7;
// False for a number that is no reward kind.
bool BonusKindFromInt(int value, BonusKind& out);
// What the kind is called where an amount of it is shown ("coins", "hoverboards"); "" for no kind.
std::string_view BonusKindName(int kind);

// Adds the reward to the record and stores it; totals saturate instead of overflowing. Coins are
// raised to at least 100 and rounded to the nearest hundred (halves to even). Returns the amount
// credited (before any cap).
int ApplyBonusReward(GameSession& session, BonusKind kind, int amount);
// Shows the bonus panel: the title (hidden when empty), the kind's icon, "x" + amount and what
// the kind is called, which the icon alone does not tell.
void ShowBonusPanel(GameSession& session, BonusKind kind, std::string_view title, int amount, bool bonusCard);
// Both: applies the reward and shows what was credited. Returns the amount shown.
int BonusMissionsChallenge(GameSession& session, BonusKind kind, std::string_view title, int valueBonus,
                           bool bonusCard);

}  // namespace vt
