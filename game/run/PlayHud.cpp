/*
 * Drives everything the player reads or presses during a run, working almost wholly on objects and
 * counters held in the shared session's Modules. A reset clears what the last run left and stops
 * its delayed calls; the start of play then builds the buttons and begins two one-second polls for
 * the leader and the rival, which fall back to the player's own data. Power-up timers are children
 * of one container, looked up by kind, and once created they count and close by themselves. The
 * frame update only refreshes texts, eases the booster meter and paces the hoverboard hint. Scene
 * pointers may be null, so most steps check theirs and quietly do nothing.
 */
#include "game/run/PlayHud.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Numbers.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/run/ButtonItemBuy.h"
#include "game/run/PanelShowUseItem.h"
#include "game/run/WarningHoverboard.h"
#include "game/text/TextTable.h"

namespace vt {

namespace {
constexpr float kNeedleStep = -26.6f;  // degrees per booster

// Gives null for a null root, a missing child or a child without the component, so callers need
// one test only.
UiText* TextOf(GameObject* root, std::string_view child) {
  GameObject* o = root ? Modules::SearchByName(root, child) : nullptr;
  return o ? o->GetComponent<UiText>() : nullptr;
}
UiImage* ImageOf(GameObject* root, std::string_view child) {
  GameObject* o = root ? Modules::SearchByName(root, child) : nullptr;
  return o ? o->GetComponent<UiImage>() : nullptr;
}
// Changes ASCII a to z only; every other byte passes through unchanged, so accented letters keep
// their case.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}
// The stored country, "Null" when none is.
std::string StoredCountry(World& world) {
  const Preferences* prefs = world.Find<Preferences>();
  std::string code = prefs ? prefs->GetString("CodeCountry", "") : "";
  return code.empty() ? "Null" : code;
}
}  // namespace

// From here the session can reach this component as its timer panels and its score keeper;
// OnDestroy must take back both links.
void PlayHud::Start() {
  GameSession& session = session_(*this);
  session.timerPanels.Register(this);
  session.scoreKeeper.Register(this);
}

void PlayHud::OnDestroy() {
  GameSession& session = session_(*this);
  session.timerPanels.Clear(this);
  session.scoreKeeper.Clear(this);
}

AssetRef PlayHud::IconOf(TypeItems kind) {
  std::string_view name = TypeItemsName(kind);
  // A kind without a name gets the coin's picture, "icons/coin.png", rather than a path with no
  // file name.
  if (name.empty()) name = "coin";
  return AssetRef{"icons/" + std::string(name) + ".png"};
}

void PlayHud::ShowPicture(UiImage* image, const AssetRef& picture) {
  if (!image) return;
  image->sprite = picture;
  // An empty picture makes the image fully transparent instead of a blank white box. The colour is
  // overwritten each time, so a tint set elsewhere does not survive a new picture.
  image->color = {1, 1, 1, picture.empty() ? 0.0f : 1.0f};
}

// ---------------------------------------------------------------------------------------------
// The run's start and end

void PlayHud::OnRunReset() {
  Modules& m = modules();
  if (m.containButtonBuy)
    for (GameObject* o : m.containButtonBuy->children()) world().Destroy(o);
  if (m.containMesItems)
    for (GameObject* o : m.containMesItems->children()) world().Destroy(o);
  if (m.containEffectAddPoint)
    for (GameObject* o : m.containEffectAddPoint->children()) world().Destroy(o);
  if (backgroundMeter) {
    backgroundMeter->SetActive(false);
    // Child 2 is the needle. It is turned back by hand because UpdateMeter does not move it while
    // the meter is hidden; together with angleArrowMeter at 0, the next run starts from rest.
    if (backgroundMeter->childCount() > 2)
      backgroundMeter->children()[2]->transform().setLocalRotation(Quat{});
  }
  if (frameScorebooster) frameScorebooster->SetActive(false);
  angleArrowMeter = 0;
  // Calls still waiting from the last run would otherwise fire in the new one: the meter could
  // close early and a second poll could run beside the one OnPlay starts.
  CancelInvoke("HideBackgroundMeter");
  CancelInvoke("CheckAvatarEnemy");
  CancelInvoke("UpdateAvatarTop");
  // No score from zero up rounds to -1, so the next Update rewrites the text even if the new score
  // equals the last one shown.
  shownScore_ = -1;
  m.UpdateXPointText();
  UpdateMyInfo();
}

void PlayHud::OnPlay() {
  CreateButtonItemBuys();
  // Zeroed before the poll starts, so a poll cut off in the last run does not shorten this run's
  // wait for a rival.
  Runtime = 0;
  Invoke("CheckAvatarEnemy", 1);
  UpdateAvatarTop();
}

// ---------------------------------------------------------------------------------------------
// Item buttons and the booster meter

void PlayHud::CreateButtonItemBuys() {
  Modules& m = modules();
  if (m.totalHeadStart >= 1)
    CallButtonItemBuy(0, m.totalScoreBooster >= 1 ? 120.0f : 0.0f, m.iconHeadStart, m.totalHeadStart,
                      TypeItemsName(TypeItems::headStart));
  CallButtonItemBuy(0, 0, m.iconScoreBooster, m.totalScoreBooster, TypeItemsName(TypeItems::scoreBooster));
  // Locked until the runner's first look at the sky finds it open.
  m.SetAllowHoverbike(false);
  ButtonItemBuy::ShowHeadStartLock(m.containButtonBuy, true);
}

void PlayHud::ReCreateButtonItemBuys() {
  Modules& m = modules();
  if (m.containButtonBuy)
    for (GameObject* o : m.containButtonBuy->children()) world().Destroy(o);
  CreateButtonItemBuys();
}

// Here totalTime is the number owned, shown on the button, not a duration. Returns null when the
// template or the container is missing.
GameObject* PlayHud::CallButtonItemBuy(float pointX, float pointY, const AssetRef& iconButton,
                                       int32_t totalTime, std::string_view codeItem) {
  Modules& m = modules();
  if (!panelShowBuyItems || !m.containButtonBuy) return nullptr;
  GameObject* o = world().Instantiate(*panelShowBuyItems, m.containButtonBuy);
  o->SetActive(true);
  if (auto* r = o->GetComponent<UiRect>()) r->anchoredPosition = {pointX, pointY};
  auto* button = o->GetComponent<ButtonItemBuy>();
  if (!button) button = o->AddComponent<ButtonItemBuy>();
  button->codeItem = std::string(codeItem);
  button->hud = this;
  // The handler keeps a bare pointer to the button component. Both sit on the same object, so they
  // share its lifetime.
  if (auto* press = o->GetComponent<UiButton>()) press->onClicked = [button] { button->ClickButton(); };
  ShowPicture(ImageOf(o, "Icon"), iconButton);
  button->ShowNumber(totalTime);
  // Only the head start has a lock.
  if (GameObject* lock = Modules::SearchByName(o, "IconLock"))
    lock->SetActive(codeItem == TypeItemsName(TypeItems::headStart));
  return o;
}

// Shows the meter for the current countScoreUse. With a count of 3, segments 0 and 1 light and the
// needle aims at -26.6 degrees; with 8, all seven light and it aims at -159.6.
void PlayHud::RunEffectScoreBooster() {
  Modules& m = modules();
  if (backgroundMeter) {
    backgroundMeter->SetActive(true);
    if (backgroundMeter->childCount() > 1) {
      GameObject* segments = backgroundMeter->children()[0];
      GameObject* glows = backgroundMeter->children()[1];
      for (size_t i = 0; i < 7; ++i) {
        const bool lit = int(i) < m.countScoreUse - 1;
        GameObject* seg = i < segments->children().size() ? segments->children()[i] : nullptr;
        GameObject* glow = i < glows->children().size() ? glows->children()[i] : nullptr;
        // Must be read before SetActive below, or a newly lit segment could not be told from one
        // already lit. Segments keep their own flag while the meter is hidden, so reopening it
        // flares the new ones alone.
        if (seg && lit && !seg->activeSelf()) meterPop_[i] = 1;  // the new segment flares
        if (seg) seg->SetActive(lit);
        if (glow) glow->SetActive(lit);
      }
    }
  }
  if (frameScorebooster) frameScorebooster->SetActive(true);
  // Sets only the goal; UpdateMeter turns the needle towards it over the following frames.
  angleArrowMeter = float(m.countScoreUse - 2) * kNeedleStep;
  m.UpdateSpeedScoreBooster();
  // Restarts the five seconds. Without the cancel, the hide left from an earlier booster would
  // close the meter too soon.
  CancelInvoke("HideBackgroundMeter");
  Invoke("HideBackgroundMeter", kMeterShow);
}

void PlayHud::HideBackgroundMeter() {
  if (backgroundMeter) backgroundMeter->SetActive(false);
  if (frameScorebooster) frameScorebooster->SetActive(false);
}

bool PlayHud::meterShown() const { return backgroundMeter && backgroundMeter->activeSelf(); }

void PlayHud::BuyScoreBooster() {
  GameSession& session = session_(*this);
  session.audio.PlayAudioClipFree(session.audio.clips.audioButton);
  if (mesBuyScoreMore) mesBuyScoreMore->SetActive(true);
}

void PlayHud::UpdateMeter(float dt) {
  // A hidden meter stands still: flares and needle carry on from where they were when it shows
  // again.
  if (!backgroundMeter || !backgroundMeter->activeSelf() || backgroundMeter->childCount() < 3) return;
  Transform& needle = backgroundMeter->children()[2]->transform();
  Quat target = Quat::Euler({0, 0, angleArrowMeter});
  // Turns by a share of the remaining angle: a frame of 0.02 s covers a tenth of it. The cap at 1
  // keeps a long frame from overshooting.
  needle.setLocalRotation(Quat::Slerp(needle.localRotation(), target, std::min(1.0f, 5 * dt)));
  GameObject* segments = backgroundMeter->children()[0];
  for (size_t i = 0; i < 7 && i < segments->children().size(); ++i) {
    if (meterPop_[i] <= 0) continue;
    // A flare fades in a third of a second while the scale falls from 1.5 to 1. The clamp makes
    // the last step write a scale of exactly 1 before the segment is skipped.
    meterPop_[i] = std::max(0.0f, meterPop_[i] - dt * 3);
    float s = 1 + 0.5f * meterPop_[i];
    segments->children()[i]->transform().setLocalScale({s, s, 1});
  }
}

// ---------------------------------------------------------------------------------------------
// The tutorial's head start

void PlayHud::RemoveGuide() { Invoke("ShowTextBegin", 10); }

void PlayHud::ShowTextBegin() {
  Modules& m = modules();
  m.ShowBanner(world(), m.textStartMove);
}

// ---------------------------------------------------------------------------------------------
// The hoverboard button and its hint

void PlayHud::UseHoverboard() {
  GameSession& session = session_(*this);
  Modules& m = session.modules;
  // The shop opens only when no board is owned and none is in use. During a ride the press still
  // goes to the board link, even with a count of zero.
  if (m.totalSkis < 1 && !m.useSkis) {
    session.audio.PlayAudioClipFree(session.audio.clips.audioButton);
    if (mesBuyHoverMore) mesBuyHoverMore->SetActive(true);
    return;
  }
  if (BoardLink* boards = session.boards.get()) boards->UseSkis();
}

void PlayHud::UpdateHint() {
  Modules& m = modules();
  const float now = float(world().clock().time);
  if (now - oldTime < timeShowWarning) return;
  Random* random = world().Find<Random>();
  // The next wait is drawn and started before the checks below, so a moment unfit for the hint
  // costs a whole interval instead of being retried every frame.
  timeShowWarning = float(random ? random->Range(10, 29) : 10);
  oldTime = now;
  // The hint is for a runner without a board under way and with fewer than four left.
  if (m.useSkis || m.totalSkis >= 4 || !m.buttonHoverboard) return;
  m.buttonHoverboard->SetActive(true);
  if (auto* warning = m.buttonHoverboard->GetComponent<WarningHoverboard>()) warning->ShowWarning();
}

// ---------------------------------------------------------------------------------------------
// Timer panels

PanelShowUseItem* PlayHud::PanelOf(TypeItems codeItem) const {
  // Also finds a panel that is already closing, which lets SetPanelShowItem reopen it; PanelOpen
  // and LastTime rule that state out themselves.
  const Modules& m = modules();
  if (!m.containMesItems) return nullptr;
  for (GameObject* o : m.containMesItems->children()) {
    auto* p = o->GetComponent<PanelShowUseItem>();
    if (p && !o->destroyed() && p->codeItemNow == codeItem) return p;
  }
  return nullptr;
}

int32_t PlayHud::ChooseSlot(std::vector<int32_t> used, bool buttonsShown) {
  if (used.empty()) return 0;
  // The list is the function's own copy. Sorting puts the highest slot at the back and is required
  // by binary_search.
  std::sort(used.begin(), used.end());
  // The two slots above the highest used one are free and one of them is odd, so the search
  // succeeds by this bound. Slots 0 and 1 in use give 2; slot 1 in use with buttons showing gives
  // 3.
  const int32_t last = used.back() + 2;
  for (int32_t s = 0; s <= last; ++s) {
    if (buttonsShown && s % 2 == 0) continue;
    if (!std::binary_search(used.begin(), used.end(), s)) return s;
  }
  return last + (buttonsShown && last % 2 == 0 ? 1 : 0);
}

void PlayHud::SetPanelShowItem(TypeItems codeItem) {
  Modules& m = modules();
  if (!m.containMesItems) return;
  const AssetRef icon = IconOf(codeItem);
  // Each kind has at most one panel: picking up the same power-up again restarts its time in the
  // same slot, even if the panel was fading out.
  if (PanelShowUseItem* open = PanelOf(codeItem)) {
    open->ResetTime(m.GetTimeItemUse(codeItem));
    if (codeItem == TypeItems::hoverboard) {
      ShowPicture(ImageOf(&open->gameObject(), "Icon"), icon);
      if (UiText* t = TextOf(&open->gameObject(), "Number")) t->text = std::to_string(m.totalSkis - 1);
    }
    return;
  }
  std::vector<int32_t> used;
  // A closing panel still holds its slot until it is destroyed, so a new one does not land on top
  // of it.
  for (GameObject* o : m.containMesItems->children())
    if (auto* p = o->GetComponent<PanelShowUseItem>(); p && !o->destroyed()) used.push_back(p->numberSlot);
  // Buttons already destroyed may still be in the list and must not count, or the left column
  // would stay barred.
  bool buttons = false;
  if (m.containButtonBuy)
    for (GameObject* o : m.containButtonBuy->children()) buttons = buttons || !o->destroyed();
  const int32_t slot = ChooseSlot(std::move(used), buttons);
  GameObject* source = slot % 2 == 0 ? m.panelShowEatItemsLeft : m.panelShowEatItemsRight;
  if (!source) return;
  GameObject* o = world().Instantiate(*source, m.containMesItems);
  o->SetActive(true);
  // The panel's Start places it by numberSlot and draws its time from timeUseItem, so the fields
  // are filled in straight after it is added.
  auto* panel = o->AddComponent<PanelShowUseItem>();
  panel->numberSlot = slot;
  panel->codeItemNow = codeItem;
  panel->timeUseItem = m.GetTimeItemUse(codeItem);
  panel->imgProgressBar = ImageOf(o, "RunTime");
  if (panel->imgProgressBar) panel->imgProgressBar->fillAmount = 1;
  ShowPicture(ImageOf(o, "Icon"), icon);
  if (UiText* t = TextOf(o, "Number"))
    t->text = codeItem == TypeItems::hoverboard ? std::to_string(m.totalSkis - 1) : std::string();
}

// Does nothing when the kind has no panel. Otherwise the panel closes from its own physics step,
// not within this call.
void PlayHud::RemoveProgress(TypeItems codeItem, bool handleContent) {
  if (PanelShowUseItem* p = PanelOf(codeItem)) p->RemovePanel(handleContent);
}

bool PlayHud::PanelOpen(TypeItems codeItem) const {
  const PanelShowUseItem* p = PanelOf(codeItem);
  return p && !p->removingPanel;
}

// True from the moment the time has run out until the panel starts closing, a span that lasts
// while a hoverboard panel waits for the runner to land.
bool PlayHud::LastTime(TypeItems codeItem) const {
  const PanelShowUseItem* p = PanelOf(codeItem);
  return p && p->LastTime();
}

std::vector<std::string> PlayHud::ShownTimers() const {
  std::vector<std::pair<int32_t, std::string>> panels;
  const Modules& m = modules();
  if (m.containMesItems)
    for (GameObject* o : m.containMesItems->children())
      if (auto* p = o->GetComponent<PanelShowUseItem>(); p && !o->destroyed())
        panels.emplace_back(p->numberSlot, std::string(TypeItemsName(p->codeItemNow)));
  // Pairs sort by slot first, so the names come out row by row, left before right. Closing panels
  // are included.
  std::sort(panels.begin(), panels.end());
  std::vector<std::string> out;
  for (auto& [slot, name] : panels) out.push_back(std::move(name));
  return out;
}

// ---------------------------------------------------------------------------------------------
// Score read-outs and the post

std::string PlayHud::ShownScore() const { return textScorePlay ? textScorePlay->text : std::string(); }

std::string PlayHud::ShownMultiplier() const {
  const Modules& m = modules();
  const UiText* t = m.textXPointPlay ? m.textXPointPlay->GetComponent<UiText>() : nullptr;
  return t ? t->text : std::string();
}

void PlayHud::UpdateScoreNow() {
  GameSession& session = session_(*this);
  Modules& m = session.modules;
  ScorePoster* poster = session.scorePoster.get();
  // The bests record what was posted: without the online client nothing is, and they stay.
  if (!poster) return;
  // Each mode has its own best. It is raised before posting and the test is strict, so calling
  // again with the same score posts nothing.
  if (!m.playDogecoinMode) {
    if (m.scorePlayer > m.totalScoreWeek) {
      m.totalScoreWeek = m.scorePlayer;
      poster->PostScore();
    }
  } else if (m.scorePlayer > m.totalScoreDoge) {
    m.totalScoreDoge = m.scorePlayer;
    poster->PostScoreDC();
  }
}

void PlayHud::UpdateKeys() {
  if (textTotalKeySave) textTotalKeySave->text = std::to_string(modules().totalKey);
}

void PlayHud::UpdateNeedKeys(int32_t total) {
  if (textNeedKeys)
    textNeedKeys->text = std::string(TextTable::English("playKeyNeed")) + " " + std::to_string(total);
}

// ---------------------------------------------------------------------------------------------
// The player and the rivals

void PlayHud::UpdateMyInfo() {
  Modules& m = modules();
  // Pictures come over the network with the online client; until one arrives the stored one (or the
  // empty avatar) stays, and an address "Null" is never shown.
  if (myAvatar && myAvatar->sprite.empty())
    ShowPicture(myAvatar, m.fbMyAvatar.empty() ? m.iconAvatarNull : m.fbMyAvatar);
  ShowPicture(myFlag, m.GetIconFlag(StoredCountry(world())));
  const int32_t best = RoundToInt(m.totalScore);
  const AssetRef badge = m.GetBadgesSprite(best);
  // The first badge is put up silently; only a later change counts as an upgrade and plays the
  // sound.
  if (firstChangeBadge) {
    firstChangeBadge = false;
    ShowPicture(myBadge, badge);
  } else if (myBadge && !(myBadge->sprite == badge)) {
    // A new band: the badge changes with its sound.
    ShowPicture(myBadge, badge);
    GameSession& session = session_(*this);
    session.audio.PlayAudioClipFree(session.audio.clips.audioUpgrade);
  }
  // A score that earns no badge hides the object altogether.
  if (myBadge) myBadge->gameObject().SetActive(!badge.empty());
}

void PlayHud::UpdateAvatarTop() {
  Modules& m = modules();
  if (m.linkIconTop.empty()) {
    // Asks again each second while no leader is known. With timeWaitTop at 5, the calls at 0 to 4
    // s wait and the one at 5 s shows the player's own picture and flag.
    if (runTimeWait < timeWaitTop) {
      runTimeWait += 1;
      Invoke("UpdateAvatarTop", 1);
      return;
    }
    // Back to zero so that the next call gets the full wait again.
    runTimeWait = 0;
    ShowPicture(m.avatarTop ? m.avatarTop->GetComponent<UiImage>() : nullptr,
                m.fbMyAvatar.empty() ? m.iconAvatarNull : m.fbMyAvatar);
    ShowPicture(m.flagTop ? m.flagTop->GetComponent<UiImage>() : nullptr,
                m.GetIconFlag(StoredCountry(world())));
    return;
  }
  ShowPicture(m.flagTop ? m.flagTop->GetComponent<UiImage>() : nullptr, m.GetIconFlag(m.codeCountryTop));
}

void PlayHud::CheckAvatarEnemy() {
  Modules& m = modules();
  // Leaving play ends the poll, as nothing is scheduled again; the next OnPlay starts it anew.
  if (m.statusGame != StatusGame::play) return;
  // A rival known by the first call shows after 1 s. Otherwise, with maxTime at 5, the calls at 1
  // to 5 s wait and the board opens at 6 s without one.
  if (m.fbHighScore.empty() && Runtime < maxTime) {
    Runtime += 1;
    Invoke("CheckAvatarEnemy", 1);
    return;
  }
  Runtime = 0;
  UpdateAvatarEnemy();
}

void PlayHud::UpdateAvatarEnemy() {
  Modules& m = modules();
  GameObject* panel = m.panelHighScoreNow;
  if (!panel) return;
  panel->SetActive(true);
  // The player's own best is the target unless the rival branch below replaces it.
  m.totalScoreNow = m.totalScore;
  UiImage* avatar = ImageOf(panel, "Avatar");
  UiText* name = TextOf(panel, "TextName");
  if (m.fbHighScore.empty()) {
    // No rival has come: the run's target is the player's own best.
    const bool own = !m.fbMyAvatar.empty();
    ShowPicture(avatar, own ? m.fbMyAvatar : m.iconAvatarNull);
    if (name)
      name->text =
          own && m.fbName != "Null" ? Upper(m.fbName) : std::string(TextTable::English("playHighScore"));
  } else {
    ShowPicture(avatar, m.iconAvatarNull);  // until the rival's picture arrives
    // The last entry is the rival in play. Names are a separate list from the scores, so its
    // emptiness is checked on its own before back().
    if (name) name->text = m.fbNameEnemy.empty() ? std::string() : Upper(m.fbNameEnemy.back());
    m.totalScoreNow = m.fbHighScore.back();
  }
}

// ---------------------------------------------------------------------------------------------
// Every frame

void PlayHud::Update() {
  Modules& m = modules();
  if (textScorePlay) {
    const int score = RoundToInt(m.scorePlayer);
    // The text is rebuilt only when the rounded score changes, not every frame.
    if (score != shownScore_) {
      shownScore_ = score;
      textScorePlay->text = std::to_string(score);
    }
  }
  if (m.panelHighScoreNow && m.panelHighScoreNow->activeInHierarchy())
    if (UiText* t = TextOf(m.panelHighScoreNow, "TextHighScore")) {
      const int target = RoundToInt(m.totalScoreNow);
      // Compared with the text itself, since the target changes when a rival takes over from the
      // player's own best.
      if (t->text.empty() || t->text != std::to_string(target)) t->text = std::to_string(target);
    }
  const float dt = world().clock().deltaTime;
  UpdateMeter(dt);
  // While the game is paused no hint may pop up or use up its interval.
  if (world().clock().timeScale > 0) UpdateHint();
}

VT_REGISTER_COMPONENT(PlayHud)

}  // namespace vt
