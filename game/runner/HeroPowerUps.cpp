/*
 * Applies a touched or bought item to the run and ends the effects that last for a while. A
 * contact passes through OnTriggerEnter, which settles gates, tunnels and bridges itself, then
 * TakeItem, which guards against double pickups and counts the item, then RunFunctionItem, which
 * gives the effect. Lasting effects live as flags, speed shares and multiplier parts in the shared
 * Modules. They end through PanelTimeUp or through methods that Invoke calls by name. Run clips
 * are chosen from the runner's typeAniRun together with those flags, so the order in which flags
 * and clips change matters.
 */
#include "game/runner/HeroPowerUps.h"

#include <algorithm>
#include <cstdio>

#include "engine/physics/Collider.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/core/SaveForms.h"
#include "game/run/ButtonItemBuy.h"
#include "game/run/SetValueDD.h"
#include "game/runner/CameraController.h"
#include "game/runner/HeroController.h"
#include "game/track/ItemInformation.h"
#include "game/track/PickupRewards.h"

namespace vt {

namespace {
// Written to speedBuleArrow while the arrow lasts. Any value other than 0 there also keeps the
// speed streaks on.
constexpr float kBlueArrowShare = 0.35f;
constexpr float kBlueArrowTime = 15;
constexpr float kSecretBoxTime = 60;
constexpr float kGateSwoopTime = 0.75f;
// The multiplier's new number shows once its "+n" has popped up.
constexpr float kXPointTextDelay = 0.3f;

// Kinds whose pickup stays where it is when touched.
bool StaysVisible(TypeItems k) {
  // These kinds stay active after a touch, so TakeItem cannot use the active state to tell whether
  // they were taken and tests startNow instead. A kind added here needs startNow set before it can
  // be picked up.
  return k == TypeItems::trampoline || k == TypeItems::roadBonus || k == TypeItems::waterRamp;
}
}  // namespace

// Invoke and CancelInvoke name their targets by string, and those strings are the ones registered
// here. Renaming such a method means changing its string here and at each call.
void HeroPowerUps::Reflect(TypeBuilder<HeroPowerUps>& t) {
  t.method("RemoveBlueArrow", &HeroPowerUps::RemoveBlueArrow)
      .method("RemoveBoatSpeedUp", &HeroPowerUps::RemoveBoatSpeedUp)
      .method("RemoveXPointSecretBox", &HeroPowerUps::RemoveXPointSecretBox)
      .method("UpdateXPointText", &HeroPowerUps::UpdateXPointText)
      .method("SetBackObjectFollow", &HeroPowerUps::SetBackObjectFollow);
}

// hero_ stays null on an object without a HeroController. The stock, multiplier and coin effects
// still work then, while the jumps and run clips are skipped, which is why uses of hero_ are
// guarded.
void HeroPowerUps::Start() {
  hero_ = GetComponent<HeroController>();
  session().powerUps.Register(this);
}

void HeroPowerUps::OnDestroy() { session().powerUps.Clear(this); }

GameObject* HeroPowerUps::MainCamera() const { return world().Find("MainCamera"); }

// Copies a message template under parent and switches the copy on, since a template may itself be
// inactive. The copy is returned so that the caller can fill in a number. A null template or
// parent gives nullptr and shows nothing.
GameObject* HeroPowerUps::ShowMessage(const GameObject* message, GameObject* parent) {
  if (!message || !parent) return nullptr;
  GameObject* shown = world().Instantiate(*message, parent);
  shown->SetActive(true);
  if (auto* rect = shown->GetComponent<UiRect>()) rect->anchoredPosition = {0, 0};
  return shown;
}

// ---------------------------------------------------------------------------------------------------
// The pickup contact

void HeroPowerUps::OnTriggerEnter(Collider& otherCollider) {
  GameObject& other = otherCollider.gameObject();
  Modules& m = modules();
  // Temple water splashes whatever the game is doing.
  if (other.CompareTag("WaterTemple") && m.parWaterDown) {
    const Vec3 p = transform().position();
    world().Instantiate(*m.parWaterDown, {p.x, -2.8f, p.z}, Quat::Identity());
  }
  if (m.statusGame != StatusGame::play) return;
  auto* item = other.GetComponent<ItemInformation>();
  if (!item) return;
  const TypeItems kind = item->typeItem;
  const Vec3 at = other.transform().position();
  switch (kind) {
    case TypeItems::nextGate:
      // A gate with a camera point swoops the camera down for a moment.
      if (item->pointFllow && hero_ && !hero_->usingNextGate) {
        // Blocks a second swoop until SetBackObjectFollow clears it. Without it another contact
        // would queue one more reset of the camera.
        hero_->usingNextGate = true;
        if (auto* cam = world().Find<CameraController>()) cam->UpdateDeltaPoint({0, -5, -3}, {-30, 0, 0});
        Invoke("SetBackObjectFollow", kGateSwoopTime);
      }
      return;
    case TypeItems::trap:
    case TypeItems::endBag:
    case TypeItems::balloon:
      // Traps, deliveries and the balloon belong to the obstacle, bag and sky-flight rules; nothing
      // of them is taken here.
      return;
    case TypeItems::startTunner:
    case TypeItems::endTunner:
      AllowHoverbike(kind == TypeItems::endTunner);
      return;
    case TypeItems::startBridge:
    case TypeItems::endBridge:
      // The start marker sets the flag and the end marker clears it. Neither marker goes on to
      // TakeItem, so neither is counted or hidden.
      m.underBridge = kind == TypeItems::startBridge;
      return;
    case TypeItems::chestTemple:
      PickupRewards::Report(session(), TaskEvent::chestReached, 1);
      // The chest's opening and the way out of the temple are the temple scene's.
      transform().setPosition({at.x, transform().position().y, transform().position().z});
      return;
    case TypeItems::challenge:
      // Stored before TakeItem because RunFunctionItem receives only the kind, an x and the buy
      // flag. Its challenge case reads indexChallenge back to credit the right letter.
      valueChallenge = item->valueText;
      indexChallenge = item->indexText;
      break;
    default:
      break;
  }
  TakeItem(other, *item);
}

void HeroPowerUps::TakeItem(GameObject& other, ItemInformation& item) {
  const TypeItems kind = item.typeItem;
  const Vec3 at = other.transform().position();
  // Taken once: a second contact in the same step, or one with a pickup already flying to a magnet,
  // finds it hidden, pulled or no longer live.
  if (kind == TypeItems::coin) {
    if (!item.CoinTakeable()) return;
  } else if (StaysVisible(kind) ? !item.startNow : !other.activeInHierarchy()) {
    return;
  }
  // The runner is put on the pickup before RunFunctionItem starts the launch, so the rise begins
  // at the pickup's own place. A trampoline flight afterwards sets x again, to the middle of its
  // lane. The water ramp leaves the runner where he is.
  if (kind == TypeItems::trampoline || kind == TypeItems::roadBonus) transform().setPosition(at);
  GameSession& s = session();
  if (kind == TypeItems::boomTNT) {
    PickupRewards::PlayEffectBoom(s, at);
  } else if (kind == TypeItems::coin) {
    PickupRewards::PlayEffectEatCoins(s, at);
  } else if (kind == TypeItems::spinWheel) {
    PickupRewards::PlayEffectEatItems(s, at, false);
    s.audio.PlayAudioClipFree(s.audio.clips.audioPickSpinWheel);
  } else {
    PickupRewards::PlayEffectEatItems(s, at, true);
  }
  item.ResetItem();
  if (!StaysVisible(kind)) other.SetActive(false);
  Modules& m = modules();
  // Counted here and not in RunFunctionItem, so an effect started directly, such as a bought one,
  // does not raise the tally. For the same reason keysRun grows by touched keys and not by the 15
  // keys of a bonus box.
  m.itemsTaken[size_t(kind)] += 1;
  if (kind == TypeItems::key) m.keysRun += 1;
  // The pickup's x decides the lane of a flight. With moveLeftRight at 5, a jetpack at x = 5
  // rounds to 5, which is above 1, so FlightLane gives lane 1 and the runner is set to 5 * 1 = 5.
  RunFunctionItem(kind, at.x, false);
}

// ---------------------------------------------------------------------------------------------------
// The item effects

void HeroPowerUps::AddStock(int32_t& total, int32_t cap, int32_t add) { total = std::min(total + add, cap); }

// Opens the timer panel of an effect. When there are no timer panels this does nothing, and the
// flag the caller sets stays on until something else ends the effect.
void HeroPowerUps::OpenPanel(TypeItems codeItem) {
  if (TimerPanels* panels = session().timerPanels.get()) panels->SetPanelShowItem(codeItem);
}

// Drops the panel only. The flag, model and clip of the effect are left for the matching Remove
// method, so callers that end an effect early need both.
void HeroPowerUps::ClosePanel(TypeItems codeItem) {
  if (TimerPanels* panels = session().timerPanels.get()) panels->RemoveProgress(codeItem, true);
}

// SetAllowHoverbike reports whether the value changed, and the button is touched only then.
// Repeated calls with the same value cost nothing on screen.
void HeroPowerUps::AllowHoverbike(bool allow) {
  Modules& m = modules();
  if (m.SetAllowHoverbike(allow)) ButtonItemBuy::ShowHeadStartLock(m.containButtonBuy, !allow);
}

// Gives the effect of one item without asking where it came from; the pickup object is already
// dealt with. useBuy makes a score booster work at once instead of going into stock, and it is
// handed on to the flights. Nothing is applied during flyScene.
void HeroPowerUps::RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy) {
  Modules& m = modules();
  GameSession& s = session();
  if (m.statusGame == StatusGame::flyScene) return;
  auto report = [&s](TaskEvent e) { PickupRewards::Report(s, e, 1); };
  switch (codeItem) {
    case TypeItems::coin:
      PickupRewards::CreditTouchedCoins(s, PickupRewards::CoinValue(s));
      break;
    case TypeItems::key:
      PickupRewards::PowerUpTaken(s);
      report(TaskEvent::keys);
      AddStock(m.totalKey, SaveForms::kMaxInt, 1);
      s.save().SaveKey();
      break;
    case TypeItems::hoverboard:
      PickupRewards::PowerUpTaken(s);
      // AddStock cuts the sum at the cap: with a cap of 20 and 12 held, adding 15 gives 20 and the
      // other 7 are lost. A stock already above its cap is lowered to it.
      AddStock(m.totalSkis, m.maxHoverboard, 1);
      s.save().SaveSkis();
      break;
    case TypeItems::scoreBooster:
      if (useBuy) {
        // A bought booster raises the base multiplier by 1 for good measure of the run's score:
        // from 3 it becomes 4, or from 6 to 8 while the 2X is on. The value changes at once, but
        // its text waits until the pop-up has shown.
        m.countScoreUse += 1;
        m.ShowPanelEffectAddPoint(world(), 1, {0, 0, 0}, m.containEffectAddPoint, kXPointTextDelay);
        UpdateXPoint();
        UpdateXPointLater();
      } else {
        AddStock(m.totalScoreBooster, m.maxScorebooster, 1);
        s.save().SaveScoreBooster();
      }
      break;
    case TypeItems::headStart:
      AddStock(m.totalHeadStart, m.maxHeadstart, 1);
      s.save().SaveHeadStart();
      break;
    case TypeItems::mysteryBox:
      PickupRewards::PowerUpTaken(s);
      report(TaskEvent::mysteryBoxes);
      m.totalMysteryBox += 1;
      break;
    case TypeItems::spinWheel:
      m.totalWheelSpin += 1;
      s.save().SaveSpinWheel();
      break;
    case TypeItems::jetpack:
    case TypeItems::hoverbike:
    case TypeItems::jetball:
    case TypeItems::trampoline:
      // The four flights share one start but not one count: the jetpack and the hoverbike count as
      // power-ups, only the jetpack also reports a task, and the jet ball and trampoline do
      // neither.
      if (codeItem == TypeItems::jetpack) {
        PickupRewards::PowerUpTaken(s);
        report(TaskEvent::jetpacks);
      } else if (codeItem == TypeItems::hoverbike) {
        PickupRewards::PowerUpTaken(s);
      }
      // Without the flights nothing lifts the runner: the pickup is counted and that is all.
      if (FlightLink* flights = s.flights.get()) flights->StartFlight(codeItem, pointXItems, useBuy);
      break;
    case TypeItems::missions:
      PickupRewards::PowerUpTaken(s);
      s.daily.MissionTokenTaken();
      break;
    case TypeItems::challenge:
      PickupRewards::PowerUpTaken(s);
      s.daily.LetterTaken(indexChallenge);
      break;
    case TypeItems::boxBonus:
      BonusBox();
      break;
    case TypeItems::boomTNT: {
      report(TaskEvent::barrelHit);
      const int n = world().Get<Random>().Range(15, 37);
      // The tasks and the message hear the whole loss; the run never holds fewer than no coins.
      m.coinPlayer -= n;
      PickupRewards::CoinLoss(s, n);
      // With 12 coins and a loss of 20, the count is -8 while CoinLoss runs and 0 after this line.
      // The message still shows 20.
      m.coinPlayer = std::max(m.coinPlayer, 0);
      if (GameObject* mes = ShowMessage(m.mesDiamondDeduction, m.containMesBoom))
        if (auto* value = mes->GetComponent<SetValueDD>()) value->SetValue(n, true);
      break;
    }
    case TypeItems::roadBonus:
      m.setDistanceEnemy(2);
      // Has to be set before SetAniAddBonus: RemovePowerItem checks it there and then leaves the
      // run clip alone.
      m.useBonus = true;
      AllowHoverbike(false);
      m.statusGame = StatusGame::bonusEffect;
      if (hero_) hero_->JumpHero(false);
      SetAniAddBonus();
      break;
    case TypeItems::waterRamp:
      if (hero_) hero_->JumpHero(true);
      break;
    case TypeItems::sneaker:
    case TypeItems::magnet:
    case TypeItems::xpoint:
    case TypeItems::doubleCoin:
    case TypeItems::secretBox:
    case TypeItems::blueArrow:
      ApplyTimed(codeItem);
      break;
    default:
      break;
  }
}

// Starts the effects that run out. Sneaker, magnet, 2X and double coins are timed by a panel; the
// secret box and blue arrow have no panel and end through Invoke.
void HeroPowerUps::ApplyTimed(TypeItems codeItem) {
  Modules& m = modules();
  GameSession& s = session();
  auto report = [&s](TaskEvent e) { PickupRewards::Report(s, e, 1); };
  switch (codeItem) {
    case TypeItems::sneaker:
      PickupRewards::PowerUpTaken(s);
      report(TaskEvent::sneakers);
      // Tested before usePower is set, so a second sneaker only reopens the panel. The kind passed
      // stays runNormal or runMagnet: no kind stands for sneakers, and usePower alone tells later
      // clip choices about them. On a board or in flight the clip is not changed.
      if (!m.usePower && hero_) {
        if (hero_->typeAniRun == TypeAniRun::runMagnet) {
          hero_->CallAniNew(hero_->aniRunSneakerMagnet, TypeAniRun::runMagnet, true, 1, m.moreSpeedAni,
                            m.maxSpeedAni);
        } else if (hero_->typeAniRun == TypeAniRun::runNormal) {
          hero_->CallAniNew(hero_->aniRunSneaker, TypeAniRun::runNormal, true, 1, m.moreSpeedAni,
                            m.maxSpeedAni);
        }
      }
      m.usePower = true;
      OpenPanel(TypeItems::sneaker);
      break;
    case TypeItems::magnet:
      PickupRewards::PowerUpTaken(s);
      report(TaskEvent::magnets);
      // A second magnet only renews the time: no second model, the same run clip.
      if (!m.useMagnet)
        Modules::SetModelUseItem(&gameObject(), hero_ ? std::string_view(hero_->idHero) : "001", m.itemMagnet,
                                 "Magnet");
      m.useMagnet = true;
      OpenPanel(TypeItems::magnet);
      SetAniAddMagnet();
      break;
    case TypeItems::xpoint:
      PickupRewards::PowerUpTaken(s);
      // The "+n" is the multiplier shown, which the 2X doubles.
      m.ShowPanelEffectAddPoint(world(), m.GetXScoreNow(), {0, 0, 0}, m.containEffectAddPoint,
                                kXPointTextDelay);
      // Set after the pop-up has read the multiplier, so from 5 it shows +5 and UpdateXPoint then
      // makes 10. Being a flag, a second 2X renews the panel but never makes a factor of 4.
      m.useXPoint = true;
      UpdateXPoint();
      UpdateXPointLater();
      OpenPanel(TypeItems::xpoint);
      break;
    case TypeItems::doubleCoin:
      PickupRewards::PowerUpTaken(s);
      UseDoubleCoin();
      break;
    case TypeItems::secretBox:
      StartSecretBox();
      break;
    case TypeItems::blueArrow:
      StartBlueArrow();
      break;
    default:
      break;
  }
}

void HeroPowerUps::StartSecretBox() {
  // This table and the messages below are read with the same draw, so they must keep the same
  // order and length.
  static constexpr int kBonus[] = {30, 50, 80, 100, 150};
  Modules& m = modules();
  const int r = world().Get<Random>().Range(0, 4);
  int bonus = kBonus[r];
  GameObject* const messages[] = {m.mesMultiplyX30, m.mesMultiplyX50, m.mesMultiplyX80, m.mesMultiplyX100,
                                  m.mesMultiplyX150};
  ShowMessage(messages[r], m.containMesBoom);
  // On a plain multiplier of 1 the box makes it exactly the drawn number.
  if (m.xPointPlayer == 1) bonus -= 1;
  // Boxes add up. From a multiplier of 1, a draw of 80 stores 79 and gives 1 + 79 = 80; a further
  // 50 stores 129 and gives 130.
  m.xPointSecretBox += bonus;
  UpdateXPoint();
  UpdateXPointText();
  // The old timer must go first, or it would end the new box early. All the boxes taken so far
  // then share the renewed time.
  CancelInvoke("RemoveXPointSecretBox");
  Invoke("RemoveXPointSecretBox", kSecretBoxTime);
}

// Clears the whole stored sum, not just the last box, which fits the single timer they share.
void HeroPowerUps::RemoveXPointSecretBox() {
  modules().xPointSecretBox = 0;
  UpdateXPoint();
  UpdateXPointText();
}

// Assigns the share instead of adding to it, so a second arrow renews the time without making the
// runner faster.
void HeroPowerUps::StartBlueArrow() {
  Modules& m = modules();
  m.speedBuleArrow = kBlueArrowShare;
  if (m.parSpeedFly) m.parSpeedFly->SetActive(true);
  CancelInvoke("RemoveBlueArrow");
  Invoke("RemoveBlueArrow", kBlueArrowTime);
}

// Cancels its own timer because it can also be called before the time is up. The share is zeroed
// before the streak check, which would otherwise still count it and leave the streaks on.
void HeroPowerUps::RemoveBlueArrow() {
  CancelInvoke("RemoveBlueArrow");
  modules().speedBuleArrow = 0;
  SetStopEffectQuick();
}

void HeroPowerUps::RemoveBoatSpeedUp() {
  CancelInvoke("RemoveBoatSpeedUp");
  modules().speedBoatUp = 0;
  SetStopEffectQuick();
}

void HeroPowerUps::SetStopEffectQuick() {
  // The speed streaks stay while any share of speed or a flight still needs them.
  const Modules& m = modules();
  const bool flying = m.useJumper || m.useRocket || m.useCable || m.useJetBall;
  // Comparing floats with 0 exactly works because the end methods assign a literal 0.
  // HeroController has the same test for the end of a flight, so a new source of speed streaks has
  // to be added to both.
  if (m.parSpeedFly && m.speedBoatUp == 0 && m.speedBuleArrow == 0 && !flying)
    m.parSpeedFly->SetActive(false);
}

void HeroPowerUps::BonusBox() {
  Modules& m = modules();
  GameSession& s = session();
  // The box pays out only on the bonus road.
  if (!m.useBonus) return;
  s.audio.PlayAudioClipFree(s.audio.clips.audioEatBonusBox);
  const int r = world().Get<Random>().Range(1, m.allowHoverbike ? 4 : 3);
  switch (r) {
    case 1:
      AddStock(m.totalKey, SaveForms::kMaxInt, 15);
      s.save().SaveKey();
      break;
    case 2:
      AddStock(m.totalSkis, m.maxHoverboard, 15);
      s.save().SaveSkis();
      break;
    case 3:
      // A draw of 3 means head starts only while the hoverbike is allowed. Otherwise it falls
      // through and gives 7 score boosters.
      if (m.allowHoverbike) {
        AddStock(m.totalHeadStart, m.maxHeadstart, 10);
        s.save().SaveHeadStart();
        break;
      }
      [[fallthrough]];
    default:
      AddStock(m.totalScoreBooster, m.maxScorebooster, 7);
      s.save().SaveScoreBooster();
      break;
  }
}

// ---------------------------------------------------------------------------------------------------
// The ends

void HeroPowerUps::PanelTimeUp(TypeItems codeItem) {
  // Runs the end routine of the effect whose panel has run out. The true arguments ask for the
  // clip or music to be restored as well, unlike the quiet ends in SetAniAddBonus.
  switch (codeItem) {
    case TypeItems::sneaker:
      RemovePowerItem();
      break;
    case TypeItems::magnet:
      RemoveMagnetItem(true);
      break;
    case TypeItems::xpoint:
      RemoveXPointItem();
      break;
    case TypeItems::doubleCoin:
      RemoveDoubleCoinItem(true);
      break;
    case TypeItems::hoverboard:
      if (BoardLink* boards = session().boards.get()) boards->RemoveSkisItem(true, true);
      break;
    default:
      // A flight's panel closing ends its stay at the top; the flight ends itself when it lands.
      break;
  }
}

// Replays the plain run clip for the current kind after sneakers end. The hoverbike look is tested
// before the boat, so it wins if both hold. Flight kinds leave clip null, and a flying runner
// keeps his pose.
void HeroPowerUps::PlayRunClip(bool magnet) {
  if (!hero_) return;
  const Modules& m = modules();
  const bool hoverbike = hero_->OnHoverbike();
  const std::string* clip = nullptr;
  if (!magnet) {
    switch (hero_->typeAniRun) {
      case TypeAniRun::runNormal:
        clip = &hero_->aniRunNormal;
        break;
      case TypeAniRun::runMagnet:
        clip = &hero_->aniRunMagnet;
        break;
      case TypeAniRun::runSkis:
        clip = hoverbike ? &hero_->aniRunCable : m.useBoat ? &hero_->aniRunBoat : &hero_->aniRunSkis;
        break;
      case TypeAniRun::runSkisMagnet:
        clip = hoverbike   ? &hero_->aniRunCableMagnet
               : m.useBoat ? &hero_->aniRunBoatMagnet
                           : &hero_->aniRunSkisMagnet;
        break;
      default:
        break;
    }
  }
  if (clip) hero_->CallAniNew(*clip, hero_->typeAniRun, true, 1, m.moreSpeedAni, m.maxSpeedAni);
}

void HeroPowerUps::RemovePowerItem() {
  Modules& m = modules();
  m.usePower = false;
  // The flag is already off, but the clip is left alone on the bonus road, in the temple and in
  // mid-jump, where a run clip would cut off the one playing.
  if (m.useBonus || m.useTemple || (hero_ && !hero_->doneJumpHero)) return;
  PlayRunClip(false);
}

void HeroPowerUps::RemoveMagnetItem(bool setAni) {
  modules().useMagnet = false;
  Modules::RemoveModelUseItem(&gameObject(), "Magnet");
  if (setAni) SetAniRemoveMagnet();
}

void HeroPowerUps::RemoveXPointItem() {
  modules().useXPoint = false;
  UpdateXPoint();
  UpdateXPointText();
}

void HeroPowerUps::UseDoubleCoin() {
  Modules& m = modules();
  GameSession& s = session();
  m.useDouble = true;
  // Its banner takes the place of whatever banner is showing.
  if (GameObject* banner = m.ShowBanner(world(), m.textDiamond))
    if (auto* rect = banner->GetComponent<UiRect>()) rect->anchoredPosition = {0, 0};
  OpenPanel(TypeItems::doubleCoin);
  if (GameObject* cam = MainCamera())
    s.audio.PlayAudioClipLoop(s.audio.clips.audioDiamondFrenzy, cam, true, true);
}

void HeroPowerUps::RemoveDoubleCoinItem(bool setAudio) {
  Modules& m = modules();
  GameSession& s = session();
  // Cleared even when the music is left alone. The bonus road uses that quiet form.
  m.useDouble = false;
  if (!setAudio) return;
  const AudioClip* music = s.audio.clips.audioBackgrond;
  const auto& bag = s.audio.clips.audioDeliveryBag;
  // While a delivery bag is carried, one of its tracks returns at random. An empty list keeps the
  // normal background music.
  if (m.useTakeBag && !bag.empty()) music = bag[size_t(world().Get<Random>().Range(0, int(bag.size()) - 1))];
  if (GameObject* cam = MainCamera()) s.audio.PlayAudioClipLoop(music, cam, true, true);
}

void HeroPowerUps::UpdateXPoint() {
  Modules& m = modules();
  // The doubling covers the secret box too: a base of 3 with 50 from a box gives 53, or 106 with
  // the 2X. Call this after changing any of the three inputs, since the result is stored and not
  // worked out on reading.
  m.xPointPlayer = (m.countScoreUse + m.xPointSecretBox) * (m.useXPoint ? 2 : 1);
}

void HeroPowerUps::UpdateXPointText() {
  Modules& m = modules();
  if (!m.textXPointPlay) return;
  if (auto* text = m.textXPointPlay->GetComponent<UiText>()) {
    // Room enough for any 32-bit value: the x, a sign, ten digits and the end mark take 13 bytes.
    char buf[16];
    std::snprintf(buf, sizeof buf, "x%d", m.xPointPlayer);
    text->text = buf;
  }
}

// Cancelling first leaves one pending update when two pickups come close together. The text reads
// the multiplier when it runs, so it shows the latest value.
void HeroPowerUps::UpdateXPointLater() {
  CancelInvoke("UpdateXPointText");
  Invoke("UpdateXPointText", kXPointTextDelay);
}

// Ends the gate swoop. The flag is cleared even if no camera is found, so the next gate can swoop
// again.
void HeroPowerUps::SetBackObjectFollow() {
  if (auto* cam = world().Find<CameraController>()) cam->ResetDeltaPoint();
  if (hero_) hero_->usingNextGate = false;
}

void HeroPowerUps::ResetItemUse() {
  GameObject* runner = &gameObject();
  for (const char* name : {"Skis", "Magnet", "Rocket", "Cable", "JetBall"})
    Modules::RemoveModelUseItem(runner, name);
  // Timers left from earlier pickups must not reach past the reset: a secret box timer with 10
  // left would wipe out a new box after 10 instead of 60.
  CancelInvoke("RemoveXPointSecretBox");
  CancelInvoke("RemoveBlueArrow");
  Modules& m = modules();
  m.xPointSecretBox = 0;
  // Set straight to the base count, leaving out both the box share and the doubling.
  m.xPointPlayer = m.countScoreUse;
  UpdateXPointText();
}

// ---------------------------------------------------------------------------------------------------
// Run-clip switches

void HeroPowerUps::SetAniAddMagnet() {
  // Moves the runner to the magnet form of his current kind, keeping him on foot, board or flight.
  // Magnet kinds and the trampoline fall to the default and return, so a second magnet does not
  // restart the clip and a trampoline flight keeps its own. After that flight SetAniAfterFall
  // reads useMagnet and picks the magnet kind.
  if (!hero_) return;
  HeroController& h = *hero_;
  const Modules& m = modules();
  const bool hoverbike = h.OnHoverbike();
  auto play = [&](const std::string& clip, TypeAniRun kind, float speedMore) {
    h.CallAniNew(clip, kind, true, speedMore, m.moreSpeedAni, m.maxSpeedAni);
    h.typeAniRun = kind;
  };
  switch (h.typeAniRun) {
    case TypeAniRun::runNormal:
      play(m.usePower ? h.aniRunSneakerMagnet : h.aniRunMagnet, TypeAniRun::runMagnet, 1);
      break;
    case TypeAniRun::runSkis:
      play(hoverbike   ? h.aniRunCableMagnet
           : m.useBoat ? h.aniRunBoatMagnet
                       : h.aniRunSkisMagnet,
           TypeAniRun::runSkisMagnet, 1);
      break;
    case TypeAniRun::runRocket:
      // Jetpack clips play with the 0.25 speed factor that SetAniAddRocket also uses; keep the two
      // equal or the pose changes pace when a magnet is taken.
      play(h.OnBroom() ? h.aniRunBroomMagnet : h.aniRunRocketMagnet, TypeAniRun::runRocketMagnet, 0.25f);
      break;
    case TypeAniRun::runCable:
      play(h.aniRunCableMagnet, TypeAniRun::runCableMagnet, 1);
      break;
    case TypeAniRun::runJetBall:
      play(h.aniRunJetBallMagnet, TypeAniRun::runJetBallMagnet, 1);
      break;
    default:
      return;
  }
  h.ResetDown(false, false);
}

void HeroPowerUps::SetAniRemoveMagnet() {
  if (!hero_) return;
  HeroController& h = *hero_;
  const Modules& m = modules();
  const bool hoverbike = h.OnHoverbike();
  // Read once for the foot and board cases. If the magnet ends in mid-jump, the kind becomes
  // runNormal or runSkis at once but the jump clip plays on. Flight cases ignore this and switch
  // their clip straight away.
  const bool grounded = h.doneJumpHero;
  auto play = [&](const std::string& clip, TypeAniRun kind, float speedMore, bool onlyGrounded) {
    if (!onlyGrounded || grounded) h.CallAniNew(clip, kind, true, speedMore, m.moreSpeedAni, m.maxSpeedAni);
    h.typeAniRun = kind;
  };
  switch (h.typeAniRun) {
    case TypeAniRun::runMagnet:
      play(m.usePower ? h.aniRunSneaker : h.aniRunNormal, TypeAniRun::runNormal, 1, true);
      break;
    case TypeAniRun::runSkisMagnet:
      play(hoverbike ? h.aniRunCable : m.useBoat ? h.aniRunBoat : h.aniRunSkis, TypeAniRun::runSkis, 1, true);
      break;
    case TypeAniRun::runRocketMagnet:
      play(h.OnBroom() ? h.aniRunBroom : h.aniRunRocket, TypeAniRun::runRocket, 0.25f, false);
      break;
    case TypeAniRun::runCableMagnet:
      play(h.aniRunCable, TypeAniRun::runCable, 1, false);
      break;
    case TypeAniRun::runJetBallMagnet:
      play(h.aniRunJetBall, TypeAniRun::runJetBall, 1, false);
      break;
    default:
      return;
  }
  h.ResetDown(false, false);
}

// Strips the running effects before the bonus road. Panels are closed first, then each effect is
// ended in its quiet form, so no run clip or background music is started on the way.
void HeroPowerUps::SetAniAddBonus() {
  for (TypeItems k : {TypeItems::hoverboard, TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint,
                      TypeItems::jetpack, TypeItems::hoverbike, TypeItems::jetball, TypeItems::doubleCoin})
    ClosePanel(k);
  Modules& m = modules();
  if ((m.useSkis || m.useBoat) && session().boards) session().boards->RemoveSkisItem(false, false);
  RemovePowerItem();
  RemoveMagnetItem(false);
  RemoveXPointItem();
  RemoveDoubleCoinItem(false);
  // The flights end with their own routines, which the flights answer; without them none is running.
  if (hero_) {
    // Played last, over whatever the steps above left. The clip is marked runBonus while
    // typeAniRun goes to runNormal, because board and magnet are gone and plain running is the
    // kind to return to.
    hero_->CallAniNew(hero_->aniRunBonus, TypeAniRun::runBonus, false, 1, m.moreSpeedAni, m.maxSpeedAni);
    hero_->typeAniRun = TypeAniRun::runNormal;
  }
}

VT_REGISTER_COMPONENT(HeroPowerUps)

}  // namespace vt
