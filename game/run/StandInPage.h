// A page whose own rules come later (roster, shop, results and leaderboards, wheel, scratch card,
// mystery box, score bands): its title, the counters it shows, Play, Home and, on the after-run
// pages, Next to the page its return token names. On the container's "MainCamera" child; owned by it.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"

namespace vt {

class UiText;

class StandInPage : public Behaviour<StandInPage> {
  VT_COMPONENT(StandInPage)
 public:
  enum Kind { kRoster, kResults, kShop, kOpenBox, kWheelSpin, kScratchCard, kRank };
  int kind = kResults;
  GameObject* container = nullptr;  // the page container this page shows in
  UiText* title = nullptr;
  UiText* counters = nullptr;

  static void Reflect(TypeBuilder<StandInPage>& t) {
    t.field("kind", &StandInPage::kind)
        .method("ButtonPlay", &StandInPage::ButtonPlay)
        .method("ButtonHome", &StandInPage::ButtonHome)
        .method("ButtonNext", &StandInPage::ButtonNext);
  }

  // The page opens: its title and counters are read again.
  void CallStart();
  void ButtonPlay();
  void ButtonHome();
  // The after-run pages go on along the chain: wheel, scratch card and mystery box to their token.
  void ButtonNext();
  // The title's field in the text table.
  static const char* TitleField(int kind);
  // What the counters line reads now, from the game's record.
  std::string CountersText() const;

 private:
  Modules& modules() const { return session_(*this).modules; }
  SessionRef session_;
};

}  // namespace vt
