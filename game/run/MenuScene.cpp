#include "game/run/MenuScene.h"

#include <cmath>
#include <functional>
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/core/Modules.h"
#include "game/run/ButtonItemBuy.h"
#include "game/run/ButtonStatus.h"
#include "game/run/ColorBGWinLose.h"
#include "game/run/MessageBonusFirst.h"
#include "game/run/PageHighScore.h"
#include "game/run/PageMainGame.h"
#include "game/run/PlayHud.h"
#include "game/run/PlayMessages.h"
#include "game/run/ResultOnlineBox.h"
#include "game/run/StandInPage.h"
#include "game/run/UiKit.h"
#include "game/run/WarningHoverboard.h"
#include "game/tasks/TaskPages.h"
#include "game/text/TextTable.h"

namespace vt {

using namespace ui_kit;

namespace {

// The page's transition into the run: "TriPlay" plays a short move whose end starts the run. The
// run reset plays "Menu" directly: a reset trigger left pending in the menu would cut the next
// transition short.
constexpr std::string_view kPageController = R"({
  "name": "PageMainGame", "default": "Menu",
  "parameters": [{"name": "TriPlay", "type": "trigger"}],
  "states": [{"name": "Menu", "length": 1, "loop": true},
             {"name": "Play", "length": 0.4, "loop": false,
              "events": [{"time": 1, "method": "StartMainGame"}]},
             {"name": "Run", "length": 1, "loop": true}],
  "transitions": [{"from": "Menu", "to": "Play", "conditions": [{"param": "TriPlay"}]},
                  {"from": "Play", "to": "Run", "exitTime": 1}]
})";

// A counter on the menu's top bar: a coloured chip with its number.
UiText* Counter(World& w, GameObject* parent, std::string_view name, Vec2 pos, Color chip,
                std::string_view tag) {
  GameObject* o = Node(w, name, parent, {0.5f, 1}, {0.5f, 1}, pos, {140, 44});
  Panel(o, {0, 0, 0, 0.45f}, 22);
  GameObject* dot = Node(w, "Icon", o, {0, 0.5f}, {0, 0.5f}, {22, 0}, {34, 34});
  auto* icon = dot->AddComponent<UiImage>();
  icon->shape = UiImage::kCircle;
  icon->color = chip;
  Label(w, "Tag", dot, {0, 0}, {34, 34}, std::string(tag), 18, {0, 0, 0, 1}, true);
  return Label(w, "Value", o, {18, 0}, {96, 40}, "0", 24, {1, 1, 1, 1}, true);
}

// A stand-in page: backdrop, title, counters, and its buttons.
void StandIn(World& w, Modules& m, PageMainGame& page, GameObject* Modules::*field, int kind,
             std::string_view name) {
  GameObject* root = NewCanvas(w, name, nullptr, 20);
  m.*field = root;
  GameObject* shade = Node(w, "Backdrop", root, {0, 0}, {1, 1}, {}, {});
  auto* bg = shade->AddComponent<UiImage>();
  bg->shape = UiImage::kGradient;
  bg->color = {0.12f, 0.20f, 0.42f, 0.96f};
  bg->gradientColor = {0.03f, 0.05f, 0.12f, 0.98f};
  GameObject* cam = w.CreateObject("MainCamera", root);
  auto* standIn = cam->AddComponent<StandInPage>();
  standIn->kind = kind;
  standIn->container = root;
  standIn->title = Label(w, "Title", root, {0, 280}, {440, 80}, "", 48, kGold, true);
  GameObject* card = Center(w, "Card", root, {0, 60}, {400, 260});
  Panel(card, kPanel, 24);
  standIn->counters = Label(w, "Counters", card, {0, 0}, {380, 240}, "", 28);
  Button(
      w, "ButtonPlay", root, {0, -170}, {300, 84}, "menuPlay", kButton, [standIn] { standIn->ButtonPlay(); },
      34, true);
  const bool chain =
      kind == StandInPage::kOpenBox || kind == StandInPage::kWheelSpin || kind == StandInPage::kScratchCard;
  Button(
      w, "ButtonHome", root, {chain ? -110.0f : 0.0f, -280}, {180, 64}, "playGoHome", kHome,
      [standIn] { standIn->ButtonHome(); }, 26, true);
  if (chain)
    Button(
        w, "ButtonNext", root, {110, -280}, {180, 64}, "otherTapContinue", kHome,
        [standIn] { standIn->ButtonNext(); }, 22);
  (void)page;
  root->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// The in-run display: score, multiplier and coins on the top right, the power-up timer columns down
// both edges, the item buttons on the left, the hoverboard button on the right, the booster meter
// and the rival board; and the player's badge on the menu.

UiImage* Picture(World& w, std::string_view name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                 std::string_view sprite = {}) {
  GameObject* o = Node(w, name, parent, anchor, anchor, pos, size);
  o->GetComponent<UiRect>()->pivot = anchor;
  auto* img = o->AddComponent<UiImage>();
  img->sprite = AssetRef{std::string(sprite)};
  img->preserveAspect = true;
  img->raycastTarget = false;
  return img;
}

// A corner-hung element: anchors and pivot on the same corner of its parent.
GameObject* Corner(World& w, std::string_view name, GameObject* parent, Vec2 corner, Vec2 pos, Vec2 size) {
  GameObject* o = Node(w, name, parent, corner, corner, pos, size);
  o->GetComponent<UiRect>()->pivot = corner;
  return o;
}

// A timer panel's template for one column: icon, time bar and count.
GameObject* TimerTemplate(World& w, std::string_view name, Vec2 corner) {
  GameObject* t = w.CreateTemplate(std::string(name));
  auto* r = t->AddComponent<UiRect>();
  r->SetLayout(corner, corner, {}, {156, 52});
  r->pivot = corner;
  Panel(t, {0.03f, 0.06f, 0.16f, 0.78f}, 16);
  Picture(w, "Icon", t, {0, 0.5f}, {6, 0}, {44, 44});
  GameObject* track = Node(w, "Track", t, {0, 0.5f}, {0, 0.5f}, {98, -6}, {92, 14});
  Panel(track, {1, 1, 1, 0.18f}, 7);
  GameObject* bar = Node(w, "RunTime", track, {0, 0}, {1, 1}, {}, {});
  auto* fill = Panel(bar, {0.35f, 0.95f, 0.45f, 1}, 7);
  fill->fillMethod = UiImage::kFillHorizontal;
  fill->raycastTarget = false;
  UiText* n = Label(w, "Number", t, {44, 12}, {60, 24}, "", 20, {1, 1, 1, 1}, true);
  n->alignment = UiText::kMiddleRight;
  return t;
}

void BuildPlayHud(World& w, Modules& m, PageMainGame& page, GameObject* play, GameObject* menu) {
  auto* hud = m.containMainGame->AddComponent<PlayHud>();

  GameObject* score = Corner(w, "Score", play, {1, 1}, {-12, -12}, {214, 58});
  Panel(score, {0, 0, 0, 0.5f}, 24);
  hud->textScorePlay = Label(w, "Value", score, {-8, 0}, {196, 54}, "0", 42, {1, 1, 1, 1}, true);
  hud->textScorePlay->alignment = UiText::kMiddleRight;
  m.textScorePlay = &hud->textScorePlay->gameObject();

  GameObject* mult = Corner(w, "Multiplier", play, {1, 1}, {-178, -76}, {78, 48});
  Panel(mult, {1.0f, 0.78f, 0.12f, 1}, 20);
  UiText* x = Label(w, "Value", mult, {0, 0}, {76, 46}, "x1", 32, {0.12f, 0.07f, 0.0f, 1}, true);
  m.textXPointPlay = &x->gameObject();
  m.containEffectAddPoint = Corner(w, "containEffectAddPoint", play, {1, 1}, {-180, -128}, {74, 40});
  GameObject* pop = w.CreateTemplate("panelEffectAddPoint");
  pop->AddComponent<UiRect>()->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {}, {74, 40});
  Label(w, "TextXPoint", pop, {0, 0}, {74, 40}, "+1", 32, kGold, true);
  m.panelEffectAddPoint = pop;

  // The coins sit under the score beside the multiplier, their icon before the number.
  if (GameObject* coins = page.textCoinPlay ? page.textCoinPlay->gameObject().parent() : nullptr) {
    auto* r = coins->GetComponent<UiRect>();
    r->SetLayout({1, 1}, {1, 1}, {-12, -78}, {158, 46});
    r->pivot = {1, 1};
    Picture(w, "Icon", coins, {0, 0.5f}, {6, 0}, {36, 36}, "icons/coin.png");
    page.textCoinPlay->alignment = UiText::kMiddleRight;
    page.textCoinPlay->gameObject().GetComponent<UiRect>()->anchoredPosition = {-10, 0};
    page.textCoinPlay->gameObject().GetComponent<UiRect>()->sizeDelta = {110, 42};
  }

  // The timer columns hang from under the score on both edges.
  GameObject* columns = Node(w, "containMesItems", play, {0, 1}, {1, 1}, {0, -136}, {-24, 0});
  columns->GetComponent<UiRect>()->pivot = {0.5f, 1};
  m.containMesItems = columns;
  m.panelShowEatItemsLeft = TimerTemplate(w, "panelShowEatItemsLeft", {0, 1});
  m.panelShowEatItemsRight = TimerTemplate(w, "panelShowEatItemsRight", {1, 1});

  // The item buttons stand low on the left edge, the head start over the booster.
  m.containButtonBuy = Corner(w, "containButtonBuy", play, {0, 0}, {12, 170}, {100, 230});
  GameObject* button = w.CreateTemplate("panelShowBuyItems");
  auto* br = button->AddComponent<UiRect>();
  br->SetLayout({0, 0}, {0, 0}, {}, {100, 100});
  br->pivot = {0, 0};
  Panel(button, {0.06f, 0.12f, 0.30f, 0.9f}, 24);
  button->AddComponent<UiButton>();
  button->AddComponent<ButtonItemBuy>();
  Picture(w, "Icon", button, {0.5f, 0.5f}, {0, 6}, {70, 70});
  UiText* count = Label(w, "Number", button, {0, -32}, {88, 30}, "0", 24, {1, 1, 1, 1}, true);
  count->alignment = UiText::kMiddleRight;
  UiImage* lock = Picture(w, "IconLock", button, {1, 1}, {4, 4}, {40, 40}, "icons/lock.png");
  // The shade covers the whole button from the lock's corner: the lock shows over a dimmed button.
  GameObject* shade = Node(w, "Shade", &lock->gameObject(), {0, 0}, {0, 0}, {-14, -14}, {100, 100});
  shade->AddComponent<UiImage>()->color = {0, 0, 0, 0.3f};
  shade->GetComponent<UiImage>()->raycastTarget = false;
  hud->panelShowBuyItems = button;

  // The booster meter: seven segments on an arc over the needle's hub, small enough to stand
  // between the timer columns on the narrowest window.
  GameObject* meter = Node(w, "backgroundMeter", play, {0.5f, 1}, {0.5f, 1}, {0, -182}, {140, 84});
  Panel(meter, {0, 0, 0, 0.45f}, 22);
  GameObject* segments = Node(w, "Segments", meter, {0.5f, 0}, {0.5f, 0}, {0, 10}, {0, 0});
  GameObject* glows = Node(w, "Glows", meter, {0.5f, 0}, {0.5f, 0}, {0, 10}, {0, 0});
  for (int i = 0; i < 7; ++i) {
    const float a = 180.0f - float(i) * 26.6f, rad = a * kDeg2Rad;
    const Vec2 at{56 * std::cos(rad), 56 * std::sin(rad)};
    GameObject* g = Center(w, "Glow" + std::to_string(i), glows, at, {26, 26});
    auto* gi = g->AddComponent<UiImage>();
    gi->shape = UiImage::kCircle;
    gi->color = {1, 0.6f, 0.1f, 0.35f};
    GameObject* seg = Center(w, "Segment" + std::to_string(i), segments, at, {20, 11});
    // Green to red as the boosters add up.
    Panel(seg, {0.3f + 0.1f * float(i), 0.95f - 0.1f * float(i), 0.2f, 1}, 6);
    seg->transform().setLocalEulerAngles({0, 0, a});
    seg->SetActive(false);
    g->SetActive(false);
  }
  GameObject* needle = Node(w, "Needle", meter, {0.5f, 0}, {0.5f, 0}, {0, 10}, {48, 5});
  needle->GetComponent<UiRect>()->pivot = {1, 0.5f};
  Panel(needle, {1, 1, 1, 1}, 4);
  GameObject* hub = Center(w, "Hub", meter, {0, -32}, {14, 14});
  hub->AddComponent<UiImage>()->shape = UiImage::kCircle;
  hud->backgroundMeter = meter;
  meter->SetActive(false);
  GameObject* frame = Node(w, "frameScorebooster", play, {0.5f, 1}, {0.5f, 1}, {0, -236}, {140, 22});
  Label(w, "Text", frame, {0, 0}, {140, 22}, "SCORE BOOSTER", 15, kGold, true);
  hud->frameScorebooster = frame;
  frame->SetActive(false);

  // The hoverboard button, shown by its hint, low on the right edge.
  GameObject* hover = Corner(w, "buttonHoverboard", play, {1, 0}, {-12, 170}, {96, 96});
  Panel(hover, {0.85f, 0.25f, 0.55f, 0.92f}, 24);
  hover->AddComponent<UiButton>()->onClicked = [&page] { page.UseHoverboard(); };
  Picture(w, "Icon", hover, {0.5f, 0.5f}, {0, 6}, {66, 66}, "icons/hoverboard.png");
  auto* warning = hover->AddComponent<WarningHoverboard>();
  warning->textNumber = Label(w, "Number", hover, {0, -30}, {80, 30}, "0", 24, {1, 1, 1, 1}, true);
  m.buttonHoverboard = hover;
  hover->SetActive(false);

  // The world's leader in the top left corner, the rival to beat under it.
  GameObject* rival = Corner(w, "panelHighScoreNow", play, {0, 1}, {12, -78}, {196, 56});
  Panel(rival, {0, 0, 0, 0.5f}, 20);
  auto* face = Picture(w, "Avatar", rival, {0, 0.5f}, {6, 0}, {44, 44});
  face->sprite = AssetRef{"icons/avatar_null.png"};
  UiText* rivalName = Label(w, "TextName", rival, {30, 12}, {130, 22}, "", 16, {1, 1, 1, 0.85f});
  rivalName->alignment = UiText::kMiddleLeft;
  UiText* rivalScore = Label(w, "TextHighScore", rival, {30, -10}, {130, 28}, "", 24, kGold, true);
  rivalScore->alignment = UiText::kMiddleLeft;
  m.panelHighScoreNow = rival;
  rival->SetActive(false);
  // Beside the pause button, which has the corner.
  GameObject* top = Corner(w, "WorldTop", play, {0, 1}, {90, -14}, {96, 50});
  Panel(top, {0, 0, 0, 0.35f}, 20);
  m.avatarTop =
      &Picture(w, "AvatarTop", top, {0, 0.5f}, {4, 0}, {42, 42}, "icons/avatar_null.png")->gameObject();
  m.flagTop = &Picture(w, "FlagTop", top, {1, 0.5f}, {-6, 0}, {40, 28}, "icons/world.png")->gameObject();

  // The player's own avatar, flag and badge on the menu, under the counters.
  GameObject* me = Corner(w, "panelIconMe", menu, {0, 1}, {12, -74}, {124, 46});
  Panel(me, {0, 0, 0, 0.4f}, 20);
  hud->panelIconMe = me;
  hud->myAvatar = Picture(w, "Avatar", me, {0, 0.5f}, {4, 0}, {40, 40});
  hud->myFlag = Picture(w, "Flag", me, {0, 0.5f}, {48, 0}, {32, 22});
  hud->myBadge = Picture(w, "Badge", me, {1, 0.5f}, {-4, 0}, {36, 36});

  m.iconHeadStart = AssetRef{"icons/headStart.png"};
  m.iconScoreBooster = AssetRef{"icons/scoreBooster.png"};
  m.iconAvatarNull = AssetRef{"icons/avatar_null.png"};
  m.iconWorld = AssetRef{"icons/world.png"};
  m.listBadge.clear();
  for (int i = 1; i <= 7; ++i) m.listBadge.push_back(AssetRef{"icons/badge_" + std::to_string(i) + ".png"});

  // The run's banners and coin messages.
  BuildPlayMessages(w, m, play);
}

}  // namespace

void MenuScene::Build(World& w, Modules& m, PageMainGame& page) {
  GameObject* main = m.containMainGame;
  if (auto c = AnimatorController::FromJson(kPageController)) {
    auto* anim = main->AddComponent<Animator>();
    anim->SetController(std::make_shared<const AnimatorController>(std::move(*c)));
  }

  // The idle trick: a hop of the runner on its board, up and down in 0.7 s.
  page.curveJump.keys = {{0, 0, 4, 4}, {0.35f, 1.2f, 0, 0}, {0.7f, 0, -4, -4}};
  // The chaser waits at the runner's side, a step behind; the police car is parked by the next lane.
  page.pointStartEnemyLeft = {-1.6f, 0, 0.8f};
  page.pointPoliceCar = {3.6f, 0, 7};

  // The menu: counters on top, the title, "Tap to play" and the page buttons below.
  GameObject* menu = NewCanvas(w, "containUIMenu", main, 5);
  page.containUIMenu = menu;
  menu->SetActive(false);  // until the track is laid and the first run reset shows it
  // A tap anywhere the buttons leave free plays, as the "Tap to play" line says.
  GameObject* tapMenu = Node(w, "TapArea", menu, {0, 0}, {1, 1}, {}, {});
  tapMenu->AddComponent<UiImage>()->color = {0, 0, 0, 0};
  auto* tapPlay = tapMenu->AddComponent<UiButton>();
  tapPlay->onClicked = [&page] { page.ClickPlayGame(true); };
  tapPlay->playSound = false;  // the play sound is the page's
  page.textTotalCoin = Counter(w, menu, "Diamonds", {-160, -40}, {0.3f, 0.9f, 1, 1}, "D");
  page.textTotalKeys = Counter(w, menu, "Keys", {0, -40}, {1, 0.85f, 0.2f, 1}, "K");
  page.textTotalSkis = Counter(w, menu, "Hoverboards", {160, -40}, {1, 0.45f, 0.65f, 1}, "H");
  page.parentSkis = page.textTotalSkis->gameObject().parent();
  page.parentKey = page.textTotalKeys->gameObject().parent();
  page.textBestScore = Label(w, "BestScore", menu, {0, 200}, {400, 40}, "", 24, {1, 1, 1, 0.9f});
  Label(w, "Title", menu, {0, 260}, {440, 90}, "<color=#ffcc00>VOLT</color>RUSH", 64, {1, 1, 1, 1}, true);
  UiButton* play = Button(
      w, "ButtonPlay", menu, {0, 20}, {300, 84}, "menuTapToPlay", {1.0f, 0.55f, 0.1f, 1},
      [&page] { page.ClickPlayGame(true); }, 36, true);
  play->gameObject().setName("ButtonTapToPlay");
  page.buttonPlay = play;
  struct MenuButton {
    std::string_view name, field;
    GameObject* Modules::*target;
  };
  const MenuButton buttons[] = {
      {"ButtonHero", "menuHero", &Modules::containHeroConstruct},
      {"ButtonShop", "menuShop", &Modules::containShopItem},
      {"ButtonRanking", "menuTopRun", &Modules::containAchievement},
      {"ButtonRank", "menuHighScore", &Modules::containRank},
  };
  float x = -180;
  for (const MenuButton& b : buttons) {
    GameObject* Modules::*target = b.target;
    Button(
        w, b.name, menu, {x, -300}, {112, 60}, b.field, kPanel,
        [&page, &m, target] { page.OpenPage(m.*target); }, 18);
    x += 120;
  }
  UiButton* spin = Button(w, "ButtonSpinWheel", menu, {180, 120}, {100, 56}, "menuSpin",
                          {0.55f, 0.25f, 0.85f, 1}, [&page, &m] {
                            m.nextPageWheelSpin = "MenuGame";
                            page.OpenPage(m.containWheelSpin);
                          });
  page.butWheelSpin = &spin->gameObject();
  auto* look = spin->gameObject().AddComponent<ButtonStatus>();
  look->myBackground = spin->GetComponent<UiImage>();
  look->enableColorBackground = {0.55f, 0.25f, 0.85f, 1};

  // The run: its diamonds and the tutorial's hint.
  GameObject* play3 = NewCanvas(w, "containUIPlay", main, 5);
  page.containUIPlay = play3;
  GameObject* coins = Node(w, "Coins", play3, {1, 1}, {1, 1}, {-90, -40}, {150, 44});
  Panel(coins, {0, 0, 0, 0.45f}, 22);
  page.textCoinPlay = Label(w, "Value", coins, {0, 0}, {140, 40}, "0", 26, {0.5f, 0.95f, 1, 1}, true);
  m.textCoinPlay = &page.textCoinPlay->gameObject();
  GameObject* guide = Center(w, "panelGameGuide", play3, {0, 120}, {360, 70});
  Panel(guide, {0, 0, 0, 0.5f}, 20);
  Label(w, "TextGuide", guide, {0, 0}, {340, 60}, std::string(TextTable::English("playSwipeLeft")), 34, kGold,
        true);
  m.panelGameGuide = guide;
  guide->SetActive(false);
  // The in-run display and the player's badge.
  BuildPlayHud(w, m, page, play3, menu);
  play3->SetActive(false);
  TaskPages::Build(w, m, menu, play3);

  // The after-run and menu pages.
  StandIn(w, m, page, &Modules::containHeroConstruct, StandInPage::kRoster, "containHeroConstruct");
  StandIn(w, m, page, &Modules::containAchievement, StandInPage::kResults, "containAchievement");
  StandIn(w, m, page, &Modules::containShopItem, StandInPage::kShop, "containShopItem");
  StandIn(w, m, page, &Modules::containOpenBox, StandInPage::kOpenBox, "containOpenBox");
  StandIn(w, m, page, &Modules::containWheelSpin, StandInPage::kWheelSpin, "containWheelSpin");
  StandIn(w, m, page, &Modules::containScratchCard, StandInPage::kScratchCard, "containScratchCard");
  StandIn(w, m, page, &Modules::containRank, StandInPage::kRank, "containRank");

  // The new-high-score page: the runner walks in under the score; a tap anywhere goes on.
  GameObject* high = w.CreateObject("containHighScore");
  m.containHighScore = high;
  GameObject* highUi = NewCanvas(w, "Canvas", high, 20);
  GameObject* highCam = w.CreateObject("MainCamera", high);
  auto* hs = highCam->AddComponent<PageHighScore>();
  GameObject* tapAll = Node(w, "TapArea", highUi, {0, 0}, {1, 1}, {}, {});
  auto* tapImg = tapAll->AddComponent<UiImage>();
  tapImg->color = {0, 0, 0, 0.15f};
  auto* tapOn = tapAll->AddComponent<UiButton>();
  tapOn->onClicked = [hs] { hs->TapToContinue(); };
  tapOn->playSound = false;  // TapToContinue plays it
  hs->textTitleHighScore = Label(w, "Title", highUi, {0, 290}, {440, 70}, "", 46, kGold, true);
  hs->textHighScore = Label(w, "Score", highUi, {0, 210}, {440, 90}, "", 72, {1, 1, 1, 1}, true);
  hs->textTapToContinue = Label(w, "Tap", highUi, {0, -320}, {440, 50}, "", 28);
  hs->pointBeginHero = {-4, m.pointHeroTerrain, -1};
  hs->pointShowHero = {0, m.pointHeroTerrain, -2};
  hs->angleBeginHero = {0, 180, 0};
  high->SetActive(false);

  // The first-play bonus dialog, over every page.
  GameObject* bonus = NewCanvas(w, "bonusFirstBox", nullptr, 50);
  m.bonusFirstBox = bonus;
  GameObject* shade = Node(w, "Shade", bonus, {0, 0}, {1, 1}, {}, {});
  shade->AddComponent<UiImage>()->color = {0, 0, 0, 0.55f};
  shade->AddComponent<UiButton>()->playSound = false;  // takes the taps the dialog covers
  GameObject* box = Center(w, "Box", bonus, {0, 0}, {420, 360});
  Panel(box, {0.10f, 0.16f, 0.34f, 1}, 26);
  Label(w, "Title", box, {0, 130}, {400, 60}, std::string(TextTable::English("playBonusTitle")), 38, kGold,
        true);
  Label(w, "Content", box, {0, 20}, {380, 140}, std::string(TextTable::English("playBonusContent")), 26);
  auto* closer = bonus->AddComponent<MessageBonusFirst>();
  Button(
      w, "ButtonClose", box, {0, -120}, {240, 70}, "playBonusButton", kButton,
      [closer] { closer->ButtonCloseBox(); }, 26, true);
  bonus->SetActive(false);
  page.dialogs.push_back(bonus);

  // The win-running result box: a card in the result's colours under the win words, okay back to the
  // menu with the run kept, close on to the after-run pages.
  GameObject* result = NewCanvas(w, "resultOnlineBox", nullptr, 35);
  m.resultOnlineBox = result;
  GameObject* resultShade = Node(w, "Shade", result, {0, 0}, {1, 1}, {}, {});
  resultShade->AddComponent<UiImage>()->color = {0, 0, 0, 0.5f};
  resultShade->AddComponent<UiButton>()->playSound = false;  // takes the taps the box covers
  GameObject* holder = Center(w, "parentResultOnline", result, {0, -40}, {400, 300});
  m.parentResultOnline = holder;
  auto* colors = holder->AddComponent<ColorBGWinLose>();
  GameObject* glow = Center(w, "Glow", holder, {0, 0}, {420, 320});
  colors->matGlow = Panel(glow, {1, 1, 1, 0.6f}, 34);
  GameObject* card = Center(w, "Background", holder, {0, 0}, {400, 300});
  colors->matBackground = Panel(card, {1, 1, 1, 0.95f}, 28);
  auto* answer = result->AddComponent<ResultOnlineBox>();
  Button(
      w, "ButtonOkay", holder, {-100, -100}, {180, 64}, "playGoHome", kHome,
      [answer] { answer->ButtonOkay(); }, 24, true);
  Button(
      w, "ButtonClose", holder, {100, -100}, {180, 64}, "otherTapContinue", kButton,
      [answer] { answer->ButtonClose(); }, 20, true);
  holder->SetActive(false);
  result->SetActive(false);
  page.dialogs.push_back(result);

  // The win / lose words: a backdrop and the four texts of ShowMessageWinLose.
  GameObject* winLose = NewCanvas(w, "panelTextEffectWinLose", nullptr, 40);
  m.panelTextEffectWinLose = winLose;
  Node(w, "Backdrop", winLose, {0, 0}, {1, 1}, {}, {});
  GameObject* texts = Node(w, "Texts", winLose, {0, 0}, {1, 1}, {}, {});
  Label(w, "Head", texts, {0, 200}, {440, 80}, "", 60, {1, 1, 1, 1}, true);
  Label(w, "Title", texts, {0, 130}, {440, 50}, "", 30);
  Label(w, "Bonus", texts, {0, 80}, {440, 50}, "", 30, kGold);
  Label(w, "Special", texts, {0, 30}, {440, 50}, "", 26);
  winLose->SetActive(false);
}

}  // namespace vt
