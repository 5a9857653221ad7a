/*
 * Shows the best score with the chosen runner walking into view. PageMainGame::OpenPage calls
 * CallStart when it opens this page's container; that fills the texts and creates the runner,
 * which Update then moves. TapToContinue hands the container to CheckNextPageGameOver, which hides
 * it and opens the next page.
 */
#include "game/run/PageHighScore.h"

#include <cstdio>

#include "engine/input/InputQueue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiText.h"
#include "game/run/PageMainGame.h"
#include "game/runner/CameraController.h"
#include "game/runner/HeroController.h"
#include "game/runner/ShadowFixed.h"
#include "game/text/TextTable.h"

namespace vt {

void PageHighScore::Awake() { input_ = world().Find<InputQueue>(); }

void PageHighScore::CallStart() {
  GameSession& session = session_(*this);
  Modules& m = session.modules;
  if (TaskReporter* tasks = session.taskReporter.get()) tasks->Report(TaskEvent::highScoreBeaten, 1);
  if (textTitleHighScore) textTitleHighScore->text = std::string(TextTable::English("otherNewHighScore"));
  if (textTapToContinue) textTapToContinue->text = std::string(TextTable::English("otherTapContinue"));
  if (textHighScore) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", double(m.totalScore));
    textHighScore->text = buf;
  }
  // The runner of an earlier showing goes first. The pointer is cleared because the search below
  // can return early, and Update moves whatever it points to.
  if (myHero) {
    if (auto* shadow = myHero->GetComponent<ShadowFixed>()) shadow->RemoveShadow();
    world().Destroy(myHero);
    myHero = nullptr;
  }
  GameObject* tmpl = nullptr;
  for (GameObject* t : m.listHeroUse)
    if (auto* h = t ? t->GetComponent<HeroController>() : nullptr; h && h->idHero == m.codeHeroUse) tmpl = t;
  // Without a match the page still shows its texts and can be left, but has no runner and no music
  // change.
  if (!tmpl) return;
  // The runner walks in where the camera rests, wherever the run left it.
  if (CameraController* cam = world().Find<CameraController>()) cam->RestAt(m.pointHeroTerrain);
  myHero = world().Instantiate(*tmpl, pointBeginHero, Quat::Euler(angleBeginHero), m.containHighScore);
  myHero->transform().setLocalScale(scaleHero);
  session.audio.PlayAudioClipLoop(session.audio.clips.audioBGOpenBox, world().Find("MainCamera"), true, true);
  if (auto* hero = myHero->GetComponent<HeroController>()) {
    hero->SetupShowMenu(1);
    hero->CallAniMenu(hero->aniRunNormal, 1, true);
  }
}

void PageHighScore::TapToContinue() {
  GameSession& session = session_(*this);
  Modules& m = session.modules;
  session.audio.PlayAudioClipFree(session.audio.clips.audioButton);
  if (PageMainGame* page = m.pageMainGame) page->CheckNextPageGameOver(m.containHighScore);
}

void PageHighScore::Update() {
  if (myHero) {
    // At speedMove 3 a 0.02 s frame covers at most 0.06 units, and MoveTowards stops on the
    // target.
    Vec3 p = Vec3::MoveTowards(myHero->transform().position(), pointShowHero,
                               speedMove * world().clock().deltaTime);
    myHero->transform().setPosition(p);
  }
  if (input_ && input_->KeyDown(Key::Escape)) {
    PageMainGame* page = modules().pageMainGame;
    // Escape is left to a dialog that is open. Without a PageMainGame, TapToContinue only plays
    // its click.
    if (!page || page->CheckNoMessageShow()) TapToContinue();
  }
}

VT_REGISTER_COMPONENT(PageHighScore)

}  // namespace vt
