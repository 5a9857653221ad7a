/*
 * Closes the result box in one of two ways: back to a reset game, or on to the game-over flow.
 * Both handlers use the box's own active flag as a guard, so hiding the box is what makes a later
 * press do nothing.
 */
#include "game/run/ResultOnlineBox.h"

#include "engine/platform/Adverts.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/Modules.h"
#include "game/run/PageMainGame.h"
#include "game/track/TerrainController.h"

namespace vt {

void ResultOnlineBox::ButtonOkay() {
  GameSession& session = session_(*this);
  Modules& m = session.modules;
  if (!gameObject().activeSelf()) return;  // a second press before the box closed pays nothing more
  if (m.CheckShowAds())
    if (Adverts* ads = world().Find<Adverts>()) ads->ShowInterstitial();
  TerrainController::UpdateIndexRunTerrain(session);
  session.save().KeepRunCoinsAndBest();
  gameObject().SetActive(false);
  if (m.parentResultOnline) m.parentResultOnline->SetActive(false);
  m.autoTapPlay = false;
  // Called last, after the coins and best are kept and the box is hidden.
  if (PageMainGame* page = m.pageMainGame) page->ResetGame();
}

void ResultOnlineBox::ButtonClose() {
  GameSession& session = session_(*this);
  Modules& m = session.modules;
  if (!gameObject().activeSelf()) return;
  session.audio.PlayAudioClipFree(session.audio.clips.audioButton);
  gameObject().SetActive(false);
  if (m.parentResultOnline) m.parentResultOnline->SetActive(false);
  // Cleared first, so HandleGameOver runs with winRunning already at 0.
  m.winRunning = 0;
  if (PageMainGame* page = m.pageMainGame) page->HandleGameOver();
}

VT_REGISTER_COMPONENT(ResultOnlineBox)

}  // namespace vt
