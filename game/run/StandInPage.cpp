/*
 * Serves several pages with one component, where `kind` selects the title, the counters and the
 * token that Next follows. CallStart copies the current values into the two texts, so the counters
 * stay as they were until it is called again. The buttons hand control to the main page and do
 * nothing when there is none.
 */
#include "game/run/StandInPage.h"

#include <cstdio>

#include "engine/scene/GameObject.h"
#include "engine/ui/UiText.h"
#include "game/run/PageMainGame.h"
#include "game/text/TextTable.h"

namespace vt {

const char* StandInPage::TitleField(int kind) {
  switch (kind) {
    case kRoster:
      return "heroCharacters";
    case kShop:
      return "menuShop";
    case kOpenBox:
      return "shopChestBox";
    case kWheelSpin:
      return "shopWheelSpin";
    case kScratchCard:
      return "otherTitleCard";
    case kRank:
      return "menuHighScore";
    // kResults has no case of its own and lands here, together with kinds outside the enum.
    default:
      return "menuTopRun";
  }
}

std::string StandInPage::CountersText() const {
  const Modules& m = modules();
  // snprintf cuts off what does not fit and still terminates the string, so an overlong line is
  // shortened.
  char buf[160];
  switch (kind) {
    case kResults:
      if (m.showScorePlay)
        std::snprintf(buf, sizeof buf, "Score %.0f   Diamonds %d\nBest %.0f", double(m.scorePlayer),
                      m.coinPlayer, double(m.totalScore));
      else
        std::snprintf(buf, sizeof buf, "Best %.0f", double(m.totalScore));
      break;
    case kRoster:
      std::snprintf(buf, sizeof buf, "Diamonds %d   Keys %d", m.totalCoin, m.totalKey);
      break;
    case kShop:
      std::snprintf(buf, sizeof buf, "Diamonds %d   Hoverboards %d", m.totalCoin, m.totalSkis);
      break;
    case kOpenBox:
      std::snprintf(buf, sizeof buf, "Boxes %d", m.totalMysteryBox);
      break;
    case kWheelSpin:
      std::snprintf(buf, sizeof buf, "Spins %d", m.totalWheelSpin);
      break;
    case kScratchCard:
      std::snprintf(buf, sizeof buf, "Cards %d", m.totalScratchCard);
      break;
    // kRank takes this branch, as would an unknown kind.
    default:
      std::snprintf(buf, sizeof buf, "Best %.0f", double(m.totalScore));
      break;
  }
  return buf;
}

void StandInPage::CallStart() {
  if (title) title->text = std::string(TextTable::English(TitleField(kind)));
  if (counters) counters->text = CountersText();
}

void StandInPage::ButtonPlay() {
  if (PageMainGame* page = modules().pageMainGame) page->PagePlay(container);
}

void StandInPage::ButtonHome() {
  if (PageMainGame* page = modules().pageMainGame) page->PageHome(container);
}

void StandInPage::ButtonNext() {
  Modules& m = modules();
  PageMainGame* page = m.pageMainGame;
  if (!page) return;
  const std::string* token = kind == kScratchCard ? &m.nextPageScratchCard
                             : kind == kWheelSpin ? &m.nextPageWheelSpin
                             : kind == kOpenBox   ? &m.nextPageOpenBox
                                                  : nullptr;
  // Kinds without a token stop here, with their page still open.
  if (!token) return;
  std::string next = *token;  // the page opened next may rewrite the token
  if (container) container->SetActive(false);
  // `next` is a local copy that outlives the call, so the view into it stays valid even if the
  // token changes.
  page->OpenToken(next.empty() ? std::string_view("ShowAchievement") : std::string_view(next));
}

VT_REGISTER_COMPONENT(StandInPage)

}  // namespace vt
