/*
 * Looks up English texts by field name in a table fixed at compile time. English returns the text
 * itself, Has only tells whether there is one, and both walk the entries from the top with an
 * exact, case-sensitive comparison. Texts come back as written: colour tags and question marks
 * standing in for a value are not processed here, so that is left to the caller.
 */
#include "game/text/TextTable.h"

#include <utility>

namespace vt {

namespace {
// Sized by its entries, so adding a text touches only its own line.
constexpr std::pair<std::string_view, std::string_view> kEnglish[] = {
    {"gameName", "Voltrush"},
    {"taskTitle", "TASKS LIST"},
    {"taskNote", "Complete 10 tasks to get <color=#00ffffff>1 scratch card</color>."},
    {"taskMessage", "Task complete"},
    {"taskSkipNote", "diamonds to skip"},
    {"taskCantSkip", "<color=#ff0000ff>Can't skip</color>"},
    {"taskNotEnough", "Not enough DIAMOND"},
    {"taskTitleBonus", "COMPLETE 10 TASKS"},
    {"taskButSkip", "SKIP"},
    {"taskClose", "Close"},
    {"taskOk", "OK"},
    {"menuTasks", "Tasks"},
    {"playMissionComplete", "MISSION COMPLETE"},
    {"playChallengeComplete", "CHALLENGE COMPLETE"},
    {"menuWaitMoment", "Wait a moment..."},
    {"menuTapToPlay", "Tap to play"},
    {"menuGetFree", "Get free"},
    {"menuTitleWeekReward", "Weekly reward"},
    {"menuDetailWeekReward", "You get <color=#00F4FFFF>?</color> diamonds in the world top weekly contest."},
    {"menuMissions", "Missions"},
    {"menuChallenge", "Challenge"},
    {"menuTopRun", "Top runners"},
    {"menuHero", "Characters"},
    {"menuShop", "Shop"},
    {"menuHighScore", "High score"},
    {"menuSpin", "Spin"},
    {"menuPlay", "Play"},
    {"menuSetting", "Settings"},
    {"playYouWin", "YOU WIN"},
    {"playYouLose", "YOU LOSE"},
    {"playCoins", "diamonds"},
    {"playBonusTitle", "Welcome bonus"},
    {"playBonusButton", "Collect"},
    {"playBonusContent", "Thanks for your first run! Here are 5000 diamonds and a new hoverboard."},
    {"playHighScore", "High score"},
    {"playKeyNeed", "Keys needed:"},
    {"shopButtonBuy", "Buy"},
    {"playSwipeLeft", "Swipe left"},
    {"playDownBoat", "Swipe down to speed up the boat"},
    {"playUseHoverbike", "Use a head start: tap its button"},
    {"playGoHome", "Home"},
    {"playSaveMe", "Save me!"},
    {"playSaveMeAds", "Free"},
    {"playSetting", "Settings"},
    {"playStartIn", "Resume in"},
    {"playKeyNeed", "Keys needed: ?"},
    {"playPaused", "Paused"},
    {"playResume", "Resume"},
    {"menuApply", "Apply"},
    {"menuCancel", "Cancel"},
    {"menuNoMissions", "No missions"},
    {"menuNoChallenge", "No challenge"},
    {"heroNotEnough", "Not enough keys"},
    {"topScore", "Score"},
    {"topLoading", "Loading"},
    {"topTopYourself", "your best"},
    {"topTopFriend", "top of your friends"},
    {"topTopCountry", "top of your country"},
    {"topTopWorld", "top of the world"},
    {"rankLegendary", "Legendary"},
    {"shopUpgrades", "Upgrades"},
    {"shopWheelSpin", "Wheel spin"},
    {"shopChestBox", "Mystery box"},
    {"shopDouble", "DIAMOND FRENZY"},
    {"playSecretBox", "SECRET BOX"},
    {"heroCharacters", "Characters"},
    {"otherNewHighScore", "NEW HIGH SCORE!"},
    {"otherTapContinue", "Tap to continue"},
    {"otherTapOpen", "Tap to open"},
    {"otherTapSpin", "Tap to spin"},
    {"otherTitleCard", "Scratch card"},
};
}  // namespace

// The search is linear and stops at the first match, so the earliest entry for a key decides. For
// taskOk it passes the entries above and returns OK.
std::string_view TextTable::English(std::string_view field) {
  for (const auto& [key, text] : kEnglish)
    if (key == field) return text;
  // Hands back the caller's own view: for a missing field the result is valid only as long as the
  // string passed in, while a found text is a literal that lasts for the whole program.
  return field;
}

// Tells a missing field from a present one, which the result of English alone can't do for
// certain, since a text could equal its own key.
bool TextTable::Has(std::string_view field) {
  for (const auto& e : kEnglish)
    if (e.first == field) return true;
  return false;
}

}  // namespace vt
