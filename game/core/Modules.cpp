/*
 * Carries out the shared routines over the session's record: resetting and resuming a run, timing
 * power-ups, parsing numbers, fitting item models to characters and feeding the HUD. The member
 * routines work on the record's own fields, while the static ones depend only on their arguments.
 * The item model routines rest on SearchByName: SetModelUseItem names the copy it makes, and the
 * remove, get and hide routines find it again by that name. Scene references may still be null, so
 * the routines test them before use.
 */
#include "game/core/Modules.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Numbers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "engine/ui/UiText.h"
#include "game/core/DestroyParticle.h"
#include "game/core/ItemAddHero.h"

namespace vt {

void Modules::setDistanceEnemy(int32_t value) {
  // On a boat a value below 2 is dropped, not raised to 2: at distance 5, a request for 1 leaves
  // 5.
  if (useBoat && value < 2) return;
  distanEnemy = value;
}

void Modules::ResetGame() {
  // Taken from the tuning value, so a changed maxSpeedOrigin applies from the next reset.
  maxSpeedGame = maxSpeedOrigin;
  statusGame = StatusGame::menu;
  startBonusRoad = false;
  speedGame = 0.75f;
  speedAddMoreUse = 1;
  speedBoatUp = speedSneakerJump = speedBuleArrow = 0;

  coinPlayer = 0;
  // The run's pickup counts.
  itemsTaken.fill(0);
  keysRun = 0;
  scorePlayer = 0;
  xPointPlayer = 1;
  xPointSecretBox = 0;
  countScoreUse = 1;

  useSkis = usePower = useMagnet = useRocket = useJumper = useXPoint = false;
  useCable = useJetBall = useBonus = useTemple = useDouble = useBoat = false;
  allowUseHoverbike = true;  // directly: the in-run button is rebuilt for the new run anyway
  distanEnemy = 1;

  timeSaveMe = 0;
  totalMysteryBox = 0;
  pitchCoin = 0.95f;
  oldTime = 0;
  showScorePlay = runGameOverEffect = getPointFirst = effectBonusCard = false;

  for (GameObject* panel : {panelCrackGlass, panelHighScoreNow, panelBonus, panelBGEffectBonus,
                            panelTextEffectBonus, panelTextEffectWinLose, parentResultOnline, panelChangeSky})
    if (panel) panel->SetActive(false);
  // The guide goes back to its first step only while it is switched on; otherwise stepGuide keeps
  // its value.
  if (gameGuide == "YES") stepGuide = 0;

  mesNormalTextGood = mesNormalTextAwesome = mesNormalTextPerfect = mesNormalTextExellent = false;
  mesBonusTextAwesome = mesBonusTextPerfect = false;
  scoreBonusRoadRun = 0;

  useSkisAfterBuy = reloadItemBuy = false;
  nextPageOpenBox.clear();
  nextPageScratchCard.clear();
  winRunning = 0;
  playDogecoinMode = lockControll = useTakeBag = false;
}

void Modules::RebornGame() {
  statusGame = StatusGame::play;
  speedAddMoreUse = 1;
  speedBoatUp = speedSneakerJump = speedBuleArrow = 0;
  xPointSecretBox = 0;
  useSkis = usePower = useMagnet = useRocket = useJumper = useXPoint = false;
  useCable = useJetBall = useBonus = useTemple = useDouble = useBoat = false;
  // A continue resumes the chase at 2, where a fresh run starts at 1.
  distanEnemy = 2;
  // Counts the continues of this run; ResetGame takes it back to 0.
  timeSaveMe += 1;
  if (panelCrackGlass) panelCrackGlass->SetActive(false);
  runGameOverEffect = getPointFirst = false;
}

bool Modules::CheckShowAds() {
  // With timeShowInterstitial at 5 the limit is 3, so three calls return false and the fourth
  // returns true. At the default of 2, or below, the limit is 0 or less and each call returns
  // true.
  if (runTimeShowInterstitial < timeShowInterstitial - 2) {
    runTimeShowInterstitial += 1;
    return false;
  }
  runTimeShowInterstitial = 0;
  return true;
}

bool Modules::GiveBonusFirst() {
  // The coins are paid even when the reward board is already owned; only the board is checked for
  // duplicates.
  totalCoin += 5000;
  bonusFirst = 1;
  if (std::find(listSkisUnlock.begin(), listSkisUnlock.end(), codeSkisReward) != listSkisUnlock.end())
    return false;
  listSkisUnlock.push_back(codeSkisReward);
  return true;
}

int32_t Modules::IntParseFast(std::string_view value) {
  // Unsigned arithmetic wraps by definition; the cast back gives the two's-complement value.
  uint32_t result = 0;
  // 48 is the code of '0'. For "42" the result goes 0, 4, then 4 * 10 + 2 = 42. Other characters
  // are not skipped: '-' is 45 and counts as -3.
  auto add = [&result](uint32_t unit) { result = result * 10u + (unit - 48u); };
  size_t i = 0;
  while (i < value.size()) {
    // Decode UTF-8 so that the digits see the same code units as UTF-16 text would.
    uint8_t b = uint8_t(value[i]);
    // A stray lead byte, or a sequence cut short by the end of the text, counts as one U+FFFD and
    // moves on by one byte, so the loop cannot stall or read past the end.
    uint32_t cp = 0xFFFD;
    size_t len = 1;
    if (b < 0x80) {
      cp = b;
    } else if ((b >> 5) == 0x6 && i + 1 < value.size()) {
      cp = ((b & 0x1Fu) << 6) | (uint8_t(value[i + 1]) & 0x3Fu);
      len = 2;
    } else if ((b >> 4) == 0xE && i + 2 < value.size()) {
      cp = ((b & 0x0Fu) << 12) | ((uint8_t(value[i + 1]) & 0x3Fu) << 6) | (uint8_t(value[i + 2]) & 0x3Fu);
      len = 3;
    } else if ((b >> 3) == 0x1E && i + 3 < value.size()) {
      cp = ((b & 0x07u) << 18) | ((uint8_t(value[i + 1]) & 0x3Fu) << 12) |
           ((uint8_t(value[i + 2]) & 0x3Fu) << 6) | (uint8_t(value[i + 3]) & 0x3Fu);
      len = 4;
    }
    // UTF-16 writes a character above U+FFFF as a surrogate pair, so it feeds two units into the
    // sum, the high one first.
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
      cp -= 0x10000;
      add(0xD800u + (cp >> 10));
      add(0xDC00u + (cp & 0x3FFu));
    } else {
      add(cp);
    }
    i += len;
  }
  return int32_t(result);
}

int32_t Modules::SecondsToTimePerFrame(int32_t seconds, float fixedStep) {
  if (seconds <= 0) return 0;
  double step = fixedStep;
  // Written as a negated test so that a NaN step also falls back to 0.02.
  if (!(step > 0)) step = 0.02;
  // 0.02f is not exactly 1/50: without the tolerance 1 s would come out as 51 steps.
  double q = double(seconds) / step;
  // For 1 s at 0.02f the quotient is about 50.000001; less the tolerance it rounds up to 50. A
  // true fraction still rounds up: 1 s at 0.03 gives 34.
  return CeilToInt(q - 1e-4);
}

namespace {
// Each power-up's base range, the upgrade level that lengthens it and how much of a level's time it gets.
struct ItemDuration {
  TypeItems kind;
  // Pointers to members let one constant table serve whichever record GetTimeItemUse is called on.
  Vec2 ModulesTuning::*base;
  int32_t ModulesProgress::*level;
  float factor;
};
constexpr ItemDuration kItemDurations[] = {
    {TypeItems::sneaker, &ModulesTuning::timeUsePower, &ModulesProgress::levelUpgradePower, 1.0f},
    {TypeItems::magnet, &ModulesTuning::timeUseMagnet, &ModulesProgress::levelUpgradeMagnet, 1.0f},
    {TypeItems::jetpack, &ModulesTuning::timeUseRocket, &ModulesProgress::levelUpgradeRocket, 0.5f},
    {TypeItems::xpoint, &ModulesTuning::timeUseXPoint, &ModulesProgress::levelUpgradeXPoint, 1.0f},
    {TypeItems::hoverbike, &ModulesTuning::timeUseCable, &ModulesProgress::levelUpgradeCable, 0.5f},
    {TypeItems::jetball, &ModulesTuning::timeUseJetBall, &ModulesProgress::levelUpgradeJetBall, 0.5f},
    {TypeItems::doubleCoin, &ModulesTuning::timeUseDouble, &ModulesProgress::levelUpgradeDouble, 1.0f},
};
// Every other kind (the hoverboard among them) lasts as long as the skis.
constexpr ItemDuration kSkisDuration = {TypeItems::hoverboard, &ModulesTuning::timeUseSkis,
                                        &ModulesProgress::levelUpgradeSkis, 1.0f};
}  // namespace

Vec2 Modules::GetTimeItemUse(TypeItems codeItem) const {
  const ItemDuration* d = &kSkisDuration;
  for (const ItemDuration& e : kItemDurations)
    if (e.kind == codeItem) d = &e;
  Vec2 base = this->*d->base;
  // Both ends move by the same amount, so the range keeps its width. At 3 s per level, a level 2
  // magnet goes from (5, 10) to (11, 16), while a level 2 jetpack gets half the addition and ends
  // at (8, 13).
  float add = d->factor * timeAddPerLevel * float(this->*d->level);
  return {base.x + add, base.y + add};
}

void Modules::UpdateSpeedScoreBooster() {
  static constexpr float kFloors[] = {0.80f, 0.90f, 0.95f, 1.00f, 1.05f, 1.10f, 1.15f};
  // A run starts at count 1, which has no floor. Count 2 maps to 0.80 and count 8 to 1.15; the
  // check also keeps the index inside kFloors.
  if (countScoreUse < 2 || countScoreUse > 8) return;
  float floor = kFloors[countScoreUse - 2];
  if (speedGame < floor) speedGame = floor;
}

bool Modules::SetAllowHoverbike(bool valueSet) {
  if (valueSet == allowUseHoverbike) return false;
  allowUseHoverbike = valueSet;
  return true;
}

void Modules::ResetTrialItems(TrialListStore* store) {
  struct Entry {
    std::string* trying;
    std::vector<std::string>* list;
    TrialList which;
  };
  Entry entries[] = {{&codeHeroTrying, &listHeroTrial, TrialList::hero},
                     {&codeSkisTrying, &listSkisTrial, TrialList::skis},
                     {&codeJetpackTrying, &listJetpackTrial, TrialList::jetpack},
                     {&codeBoatTrying, &listBoatTrial, TrialList::boat}};
  for (Entry& e : entries) {
    if (e.trying->empty()) continue;
    // The list is shortened before the store is told, so the store finds the new content. The code
    // is cleared last because the erase compares against it.
    std::erase(*e.list, *e.trying);
    if (store) store->StoreTrialList(e.which);
    e.trying->clear();
  }
}

int32_t Modules::SensitivityOffset(int32_t sensitivity) {
  sensitivity = std::clamp(sensitivity, 0, 100);
  // 50 is neutral and higher sensitivity lowers the thresholds: 0 gives 10, 100 gives -10, and the
  // default 92 gives -8.4, rounded to -8.
  return RoundToInt(double(50 - sensitivity) / 10.0 * 2.0);
}

GameObject* Modules::SearchByName(GameObject* parent, std::string_view name) {
  if (!parent) return nullptr;
  for (GameObject* child : parent->children()) {
    if (child->destroyed()) continue;
    // The parent itself is not compared. Each child is tested before its own descendants, so with
    // duplicate names the first in that order wins.
    if (child->name() == name) return child;
    if (child->childCount() > 0)
      if (GameObject* found = SearchByName(child, name)) return found;
  }
  return nullptr;
}

GameObject* Modules::SetModelUseItem(GameObject* tran, std::string_view codeBody, const GameObject* itemAdd,
                                     std::string_view nameItem) {
  if (!tran || !itemAdd) return nullptr;
  auto* adder = itemAdd->GetComponent<ItemAddHero>();
  if (!adder) return nullptr;
  int index = adder->FindSetup(codeBody);
  if (index < 0) return nullptr;
  SetupItemBody setup = adder->GetSetup(index);
  GameObject* bone = SearchByName(tran, setup.nameBoneAdd);
  // Without the named bone the item hangs on the character object itself.
  if (!bone) bone = tran;
  GameObject* copy = tran->world().Instantiate(*itemAdd, bone->transform().position(), Quat{}, nullptr);
  // This name is the handle for the later routines. An earlier copy is not removed here, so a
  // caller that swaps items calls RemoveModelUseItem first.
  copy->setName(std::string(nameItem));
  copy->SetParent(bone, true);
  // Local values are relative to the parent, so they are set after SetParent and replace the
  // placement the copy had until then.
  copy->transform().setLocalPosition(setup.localPoint);
  copy->transform().setLocalEulerAngles(setup.localAngle);
  copy->transform().setLocalScale(setup.localScale);
  return copy;
}

void Modules::RemoveModelUseItem(GameObject* tran, std::string_view nameItem) {
  if (GameObject* found = SearchByName(tran, nameItem)) found->world().Destroy(found);
}

GameObject* Modules::GetModelUseItem(GameObject* tran, std::string_view nameItem) {
  return SearchByName(tran, nameItem);
}

GameObject* Modules::HideModelUseItem(GameObject* tran, std::string_view nameItem) {
  GameObject* found = SearchByName(tran, nameItem);
  // The hidden model stays in the tree, and the search ignores the active state, so
  // GetModelUseItem still finds it.
  if (found) found->SetActive(false);
  return found;
}

void Modules::SetLayer(GameObject* parent, std::string_view layerName, bool includeChildren) {
  if (!parent) return;
  int layer = Layers::FromName(layerName);
  if (layer < 0) return;
  parent->setLayer(layer);
  if (!includeChildren) return;
  for (GameObject* child : parent->children()) SetLayer(child, layerName, true);
}

void Modules::SetServerBase(std::string_view base) {
  std::string root(base);
  if (!root.empty() && root.back() != '/') root += '/';
// Each address is rebuilt from its listed path, not from its current value, so a second call
// replaces the base instead of stacking another in front.
#define VT_MODULES_LINK(T, name, ...) name = root + std::string(__VA_ARGS__);
  VT_MODULES_LINKS(VT_MODULES_LINK)
#undef VT_MODULES_LINK
}

// ---------------------------------------------------------------------------------------------
// The HUD's shared read-outs

void Modules::UpdateXPointText() {
  UiText* text = textXPointPlay ? textXPointPlay->GetComponent<UiText>() : nullptr;
  if (text) text->text = "x" + std::to_string(xPointPlayer);
}

int32_t Modules::GetXScoreNow() const {
  const UiText* text = textXPointPlay ? textXPointPlay->GetComponent<UiText>() : nullptr;
  if (!text) return xPointPlayer;
  if (text->text.size() < 2) return 0;
  // Skips the leading "x", so "x20" gives 20.
  return IntParseFast(std::string_view(text->text).substr(1));
}

GameObject* Modules::ShowBanner(World& world, const std::vector<GameObject*>& perLanguage) const {
  if (!parentTextEffect || perLanguage.empty()) return nullptr;
  // The row is emptied before the chosen entry is tested, so a null entry leaves it without a
  // banner.
  for (GameObject* child : parentTextEffect->children()) world.Destroy(child);
  const size_t lang = size_t(std::max(0, indexLanguage));
  // A negative language index becomes 0, and one past the end also falls back to entry 0.
  const GameObject* banner = perLanguage[lang < perLanguage.size() ? lang : 0];
  if (!banner) return nullptr;
  GameObject* shown = world.Instantiate(*banner, parentTextEffect);
  shown->SetActive(true);
  if (auto* life = shown->GetComponent<DestroyParticle>()) life->hideObjects = parentShowHide;
  return shown;
}

GameObject* Modules::ShowPanelEffectAddPoint(World& world, int32_t pointAdd, Vec3 location,
                                             GameObject* parent, float timeDestroy) const {
  if (!panelEffectAddPoint) return nullptr;
  GameObject* pop = world.Instantiate(*panelEffectAddPoint, parent);
  pop->SetActive(true);
  pop->transform().setLocalPosition(location);
  if (GameObject* label = SearchByName(pop, "TextXPoint"))
    if (auto* t = label->GetComponent<UiText>()) t->text = "+" + std::to_string(pointAdd);
  auto* life = pop->GetComponent<DestroyParticle>();
  // A template without a DestroyParticle gets one here, so that the lifetime below has a place to
  // go.
  if (!life) life = pop->AddComponent<DestroyParticle>();
  life->timeMore = std::max(0.0f, timeDestroy);
  return pop;
}

AssetRef Modules::GetBadgesSprite(int32_t score) const {
  static constexpr int32_t kBands[] = {1000, 5000, 10000, 50000, 100000, 1000000, 10000000};
  int band = -1;
  // The bands rise, so the last one reached wins: 7500 passes 1000 and 5000 and ends in band 1.
  for (int i = 0; i < 7; ++i)
    if (score >= kBands[i]) band = i;
  if (band < 0 || size_t(band) >= listBadge.size()) return {};
  return listBadge[size_t(band)];
}

AssetRef Modules::GetIconFlag(std::string_view code) const {
  // A flag picture is named after its code: ".../flag_XX.png".
  if (code.size() == 2)
    for (const AssetRef& flag : listSpriteFlags) {
      std::string_view n = flag.name;
      if (n.size() >= 6 && n.substr(n.size() - 6) == std::string("_") + std::string(code) + ".png")
        return flag;
    }
  return iconWorld;
}

}  // namespace vt
