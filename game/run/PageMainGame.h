// The main page: the menu and the run. It resets runs, starts them through the start-up scene, turns
// input into the runner's moves and ends runs into the after-run pages. On containMainGame; owned by it.
#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Curve.h"
#include "game/core/GameSession.h"

namespace vt {

class Animator;
class EnemyController;
class HeroController;
class InputQueue;
class MessagePauseGame;
class OnlineClient;
class UiButton;
class UiText;

class PageMainGame : public Behaviour<PageMainGame>, public RunEnder {
  VT_COMPONENT(PageMainGame)
 public:
  // Swipe detector. Positions are screen pixels with y growing up the screen.
  Vec2 startPos{};
  bool firstSwipe = false;  // a press is waiting for its swipe
  int pressDown = 0;        // presses counted for the double tap
  float oldTimeTap = 0;
  std::string_view oldSwipe;  // "", "left", "right", "up" or "down"
  float minSwipeDistX = 50, minSwipeDistY = 50;
  float originSwipeDistX = 50, originSwipeDistY = 50;
  float doubleTapTime = 0.25f;

  // The menu and the in-run interface, and what the menu shows; set by the scene.
  GameObject* containUIMenu = nullptr;
  GameObject* containUIPlay = nullptr;
  UiText* textTotalSkis = nullptr;
  UiText* textTotalKeys = nullptr;
  UiText* textTotalCoin = nullptr;
  UiText* textBestScore = nullptr;
  UiText* textCoinPlay = nullptr;
  GameObject* butWheelSpin = nullptr;
  UiButton* buttonPlay = nullptr;
  // Presses the play button once the menu shows (the --play flag).
  bool pressPlayWhenReady = false;
  // The online client: the rival loader pass of every run reset.
  OnlineClient* rivalLoader = nullptr;
  // The weekly reward's message, made when the first reward is paid.
  GameObject* mesWeekReward = nullptr;
  // Dialogs of the page; while one is shown Escape does nothing else.
  std::vector<GameObject*> dialogs;
  // The pause and its countdown (Escape, the pause button, the gamepad's Start, a lost focus).
  MessagePauseGame* pauseGame = nullptr;

  // The menu's idle tricks: the pause between two (seconds) and the runner's height over a trick.
  Vec2 timeRanJump{5, 15};
  Curve curveJump = Curve::Linear(0, 0, 1, 0);
  float timeRunJump = 0, originPointJump = 0;
  bool mesFakeJump = false;
  // The start-up scene: running, its length and time so far, where the runner walks to.
  bool mesAniStart = false;
  float timeAniStart = 1, runTimeAniStart = 0;
  Vec3 pointHeroTarget{};
  float speedWalkStart = 7.5f;
  // Totals last shown on the menu counters.
  int32_t oldValueSkis = 0, oldValueKeys = 0;
  // The menu scene around the runner: the chaser (its template, its copy, where it stands and where it
  // walks to at the start), the police car and the water path (templates, their copies made once, the
  // car's place), and the camera rig. A place's y is added to the track's resting height.
  GameObject* enemyLeft = nullptr;
  GameObject* createEnemyLeft = nullptr;
  Vec3 pointStartEnemyLeft{};
  Vec3 pointEnemyLeftTarget{};
  GameObject* policeCar = nullptr;
  GameObject* carPolice = nullptr;
  Vec3 pointPoliceCar{};
  GameObject* seaPath = nullptr;
  GameObject* seaPathUse = nullptr;
  GameObject* parentCam = nullptr;

  static void Reflect(TypeBuilder<PageMainGame>& t) {
    t.field("originSwipeDistX", &PageMainGame::originSwipeDistX)
        .field("originSwipeDistY", &PageMainGame::originSwipeDistY)
        .field("doubleTapTime", &PageMainGame::doubleTapTime)
        .field("timeRanJump", &PageMainGame::timeRanJump)
        .field("curveJump", &PageMainGame::curveJump)
        .method("StartMainGame", &PageMainGame::StartMainGame)
        .method("RunJumpIdleMenu", &PageMainGame::RunJumpIdleMenu)
        .method("ClickPlay", &PageMainGame::ClickPlay)
        .field("pointStartEnemyLeft", &PageMainGame::pointStartEnemyLeft)
        .field("pointPoliceCar", &PageMainGame::pointPoliceCar)
        .method("HideCarPolice", &PageMainGame::HideCarPolice)
        .method("HideMesWeekReward", &PageMainGame::HideMesWeekReward)
        .method("EffectAddSkisKeys", &PageMainGame::EffectAddSkisKeys)
        .method("UpdateNewTotalSkis", &PageMainGame::UpdateNewTotalSkis)
        .method("UpdateNewTotalKey", &PageMainGame::UpdateNewTotalKey);
  }

  PageMainGame() = default;
  PageMainGame(const PageMainGame&) = default;

  // The run reset: the menu look, the run's state, the track and the runner rebuilt, then a pending
  // request to play (autoTapPlay) is taken.
  void ResetGame();
  // Starts a run when a page asked for one (autoTapPlay), clearing the request.
  void CheckTapNow();
  // The play button: the page's "TriPlay" transition, whose end calls StartMainGame.
  void ClickPlayGame(bool playAudio);
  void ClickPlay() { ClickPlayGame(true); }
  // The status becomes start and the start-up scene begins.
  void StartMainGame();
  // False while a dialog of the page is shown.
  bool CheckNoMessageShow() const;
  // The menu scene: the runner rebuilt on its resting place, facing the camera.
  void CreateCharacters();
  // The menu's idle trick, when none runs and the menu shows.
  void RunJumpIdleMenu();
  // The menu's police car and water path leave once the run is under way.
  void HideCarPolice();
  // The chaser's copy, or null.
  EnemyController* Chaser();

  // The end of a run (RunEnder): game over adds the run's coins, keeps a new best and leads to the
  // after-run pages; the decision offers the first-play bonus or the win result first.
  void HandleGameOver() override;
  void EndOfRunDecision() override;
  void ShowBonusFirst();
  void ShowMessageWinRunning();
  void ShowMessageWinLose(int typeMessage, std::string_view textTitle, int valueBonus,
                          std::string_view textSpecial);
  // Hides `objectHide` and opens the first page with something to spend, else the results.
  void CheckNextPageGameOver(GameObject* objectHide);
  // Opening a page: hide every container, show `container`, start its page.
  void OpenPage(GameObject* container);
  // The page a return token names ("ShowWheelSpin", "ShowOpenBox", "ShowAchievement", "ShopItems",
  // "MenuGame": the menu, with a run reset when the run is over).
  void OpenToken(std::string_view token);
  // A page's Play (a run starts at once) and Home (the menu stays) buttons.
  void PagePlay(GameObject* page);
  void PageHome(GameObject* page);
  // The name of the container shown ("containMainGame" ...), "" when none is.
  std::string_view ShownPage() const;

  // The page's full-screen touch area: press, release, and every frame the pointer is held.
  void InputButtonDown(Vec2 pointer);
  void InputButtonUp();
  void InputButtonStay(Vec2 pointer);
  // A double tap, Space or the HUD's button: the in-run display's hoverboard (PlayHud::UseHoverboard).
  virtual void UseHoverboard();
  // The menu's hoverboard and key counters: a rise shows as "+N" and the number follows 0.3 s later.
  void EffectAddSkisKeys();
  void UpdateNewTotalSkis();
  void UpdateNewTotalKey();
  // Where the menu counters' "+N" rises (their chips); set by the scene.
  GameObject* parentSkis = nullptr;
  GameObject* parentKey = nullptr;

  // The pause: its dialog shown and the clock stopped; only in play with no dialog up.
  void ButtonPauseGameClick();
  // The window lost the focus: in play the game pauses, and a resume countdown goes back to the dialog.
  void HandleFocusLost();
  // A confirmed weekly reward (typeWeekReward 1 to 3): its coins and its message; HideMesWeekReward
  // closes the message 10 s later.
  void PayWeekReward();
  void HideMesWeekReward();

  // The runner the moves go to (the one in Modules::mainCharacter), or null.
  HeroController* Runner();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void UpdateStartScene(float dt);
  void BeginPlay();
  void UpdateIdleTrick(float dt);
  void RefreshCounters();
  void ScheduleIdleTrick();
  void PlaceMenuProps(GameObject* runner);
  void CarryMenuProps();
  void PlayMenuBoardClip();
  // The board of the menu pose (the trying code, else the selected one) is a hoverbike.
  bool OnHoverbike() const;
  Animator* PageAnimator();

  void Swipe(std::string_view dir);
  void ReadPointer(const InputQueue& in);
  void ReadKeys(const InputQueue& in);

  const InputQueue* input_ = nullptr;  // the World's, kept from Awake; without one the page reads nothing
  GameObject* runnerObject_ = nullptr;
  int runnerId_ = 0;
  HeroController* runner_ = nullptr;
  bool gameOverDone_ = false;          // this run's game over has paid out
  bool menuReady_ = false;             // the first run reset has built the menu
  GameObject* propSegment_ = nullptr;  // the segment the menu's car and water path stand on
  float propSegmentZ_ = 0;             // its z when they were last moved with it
  int shownSkis_ = -1, shownKeys_ = -1, shownCoin_ = -1, shownCoinPlay_ = -1;
  float shownBest_ = -1;

  // The World's game state, looked up on first use.
  Modules& modules() const { return session_(*this).modules; }
  SessionRef session_;
};

}  // namespace vt
