/*
 * Builds the task and daily-goal interface in code: the builders make trees of objects, add the
 * components that drive them, and hand those components pointers to the labels, images and rows
 * they work on. Click handlers capture raw pointers into the same tree or to a dialog built just
 * before, so those objects must outlive the buttons. Several roots are stored in Modules for other
 * code to reach, and the dialogs, pop-ups and panels start inactive. A null menu or runUi leaves
 * out the parts that hang on it.
 */
#include "game/tasks/TaskPages.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiDialog.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/core/Modules.h"
#include "game/run/UiKit.h"
#include "game/tasks/ButtonSkipTask.h"
#include "game/tasks/DailyGoalBox.h"
#include "game/tasks/DailyGoals.h"
#include "game/tasks/MessageListTask.h"
#include "game/tasks/MessageTaskController.h"
#include "game/tasks/PanelAutoHide.h"
#include "game/text/TextTable.h"

namespace vt {

using namespace ui_kit;

namespace {
const Color kDone{0.25f, 0.75f, 0.35f, 1};
const Color kLocked{0.22f, 0.24f, 0.32f, 1};
const Color kCurrent{0.16f, 0.55f, 0.95f, 1};

// A round badge with a tick drawn as text.
GameObject* Tick(World& w, GameObject* parent, Vec2 pos, float size) {
  GameObject* o = Center(w, "Tick", parent, pos, {size, size});
  auto* disc = o->AddComponent<UiImage>();
  disc->shape = UiImage::kCircle;
  disc->color = kDone;
  Label(w, "Mark", o, {0, 0}, {size, size}, "\u2713", size * 0.7f, {1, 1, 1, 1}, true);
  return o;
}

// A padlock: a shackle ring over a body.
GameObject* Lock(World& w, GameObject* parent, Vec2 pos) {
  GameObject* o = Center(w, "Lock", parent, pos, {30, 36});
  GameObject* ring = Center(w, "Shackle", o, {0, 8}, {20, 22});
  auto* r = ring->AddComponent<UiImage>();
  r->shape = UiImage::kCircle;
  r->color = {0.75f, 0.78f, 0.85f, 1};
  // The hole is a disc painted in the locked colour, not a cut-out. At 11 by 13 inside 20 by 22 it
  // leaves a ring 4.5 thick on each side.
  GameObject* hole = Center(w, "Hole", ring, {0, 0}, {11, 13});
  auto* h = hole->AddComponent<UiImage>();
  h->shape = UiImage::kCircle;
  h->color = kLocked;
  // The body spans y from -16 to 4 and the shackle from -3 to 19, so they overlap by 7 and read as
  // one shape.
  Panel(Center(w, "Body", o, {0, -6}, {28, 20}), {0.85f, 0.70f, 0.25f, 1}, 4);
  return o;
}

void BuildList(World& w, Modules& m, GameObject* menu) {
  GameObject* box = NewCanvas(w, "listTaskBox", nullptr, 45);
  Shade(w, box);
  GameObject* card = Center(w, "Box", box, {0, 0}, {450, 720});
  Panel(card, kBox, 26);
  auto* list = box->AddComponent<MessageListTask>();
  list->textTitle = Label(w, "Title", card, {0, 318}, {400, 60}, "", 40, kGold, true);

  // Grid and Rows take up the same card area, one for the pages and one for a page's tasks, so
  // either can be switched on without moving the other.
  GameObject* grid = Center(w, "Grid", card, {0, 0}, {450, 720});
  list->grid = grid;
  for (int page = 0; page < MessageListTask::kPages; ++page) {
    const Vec2 pos{-150.0f + 100.0f * float(page % 4), 200.0f - 100.0f * float(page / 4)};
    GameObject* icon = Center(w, "Page" + std::to_string(page + 1), grid, pos, {86, 86});
    Panel(icon, kCurrent, 18);
    auto* b = icon->AddComponent<UiButton>();
    // page is captured by value, since each button needs the number it was built with.
    b->onClicked = [list, page] { list->ClickShowList(page); };
    Label(w, "Number", icon, {0, 4}, {80, 60}, std::to_string(page + 1), 34, {1, 1, 1, 1}, true);
    // Locked pages are dimmed behind their lock; done ones keep their colour and get the tick.
    GameObject* lock = Center(w, "Lock", icon, {0, 0}, {86, 86});
    // The dim sheet and the padlock hang on one object, so switching it off uncovers the whole
    // icon.
    Panel(lock, {0.05f, 0.06f, 0.1f, 0.72f}, 18);
    Lock(w, lock, {24, -22});
    Tick(w, icon, {26, -26}, 30);
    list->pageIcons[size_t(page)] = icon;
  }
  list->textNote = Label(w, "Note", grid, {0, -250}, {400, 70}, "", 22, {1, 1, 1, 0.9f});

  GameObject* rows = Center(w, "Rows", card, {0, 0}, {450, 720});
  list->rowsRoot = rows;
  for (int slot = 0; slot < MessageListTask::kRows; ++slot) {
    // Rows are 57 apart and 54 high, which leaves a gap of 3; slot 2 sits at 258 - 114 = 144.
    GameObject* row =
        Center(w, "Row" + std::to_string(slot), rows, {0, 258.0f - 57.0f * float(slot)}, {430, 54});
    Panel(row, {1, 1, 1, 0.07f}, 12);
    GameObject* number = Center(w, "Number", row, {-190, 0}, {38, 38});
    auto* disc = number->AddComponent<UiImage>();
    disc->shape = UiImage::kCircle;
    disc->color = kCurrent;
    Label(w, "Value", number, {0, 0}, {38, 38}, std::to_string(slot + 1), 20, {1, 1, 1, 1}, true);
    Tick(w, row, {-190, 0}, 38);
    GameObject* track = Center(w, "Progress", row, {-10, -23}, {300, 4});
    Panel(track, {1, 1, 1, 0.15f}, 2);
    auto* fill = Center(w, "Fill", track, {0, 0}, {300, 4})->AddComponent<UiImage>();
    fill->color = kGold;
    fill->fillMethod = UiImage::kFillHorizontal;
    UiText* text = Label(w, "Text", row, {-10, 2}, {300, 46}, "", 17);
    text->alignment = UiText::kMiddleLeft;
    text->bestFit = true;
    // Created without a handler because the handler needs ButtonSkipTask, which sits on the button
    // itself and can be added only afterwards.
    UiButton* skip = Button(w, "ButtonSkip", row, {178, 0}, {72, 40}, "taskButSkip", kCurrent, nullptr, 17);
    auto* s = skip->gameObject().AddComponent<ButtonSkipTask>();
    s->indexBut = slot;
    s->list = list;
    skip->onClicked = [s] { s->ClickSkipTask(); };
    list->rows[size_t(slot)] = row;
  }
  Button(
      w, "ButtonClose", card, {0, -324}, {200, 56}, "taskClose", kHome,
      [list] { list->ButtonCloseMessage(); }, 24);
  box->SetActive(false);
  m.listTaskBox = box;

  if (menu)
    Button(w, "ButtonTask", menu, {-180, 120}, {100, 56}, "menuTasks", {0.2f, 0.65f, 0.4f, 1}, [list, box] {
      // StartShowMessage comes before the box is switched on, so what it sets is in place when the
      // dialog appears.
      list->StartShowMessage();
      box->SetActive(true);
    });
}

void BuildPopUps(World& w, Modules& m, GameObject* runUi) {
  GameObject* main = m.containMainGame;
  // The controller goes on the main game container, so Modules must already hold it; without it or
  // runUi no pop-up is built.
  if (!main || !runUi) return;
  auto* pop = main->AddComponent<MessageTaskController>();
  pop->containUIPlay = runUi;
  GameObject* done = Node(w, "taskBox", runUi, {0.5f, 1}, {0.5f, 1}, {0, -130}, {400, 90});
  Panel(done, {0.06f, 0.30f, 0.16f, 0.92f}, 18);
  Tick(w, done, {-165, 0}, 44);
  pop->textHeading = Label(w, "Heading", done, {25, 20}, {330, 36}, "", 24, kGold, true);
  pop->textTask = Label(w, "Text", done, {25, -18}, {330, 40}, "", 20);
  pop->textTask->bestFit = true;
  done->SetActive(false);
  pop->taskBox = done;
  // Same anchor and offset as taskBox, so the two would cover each other if both were active.
  GameObject* remind = Node(w, "remindBox", runUi, {0.5f, 1}, {0.5f, 1}, {0, -130}, {400, 60});
  Panel(remind, {0, 0, 0, 0.55f}, 16);
  pop->textRemind = Label(w, "Text", remind, {0, 0}, {380, 52}, "", 20, {1, 1, 1, 0.95f});
  pop->textRemind->bestFit = true;
  remind->SetActive(false);
  pop->remindBox = remind;
}

// The menu's dialogs of the day's mission and challenge, and their buttons.
void BuildDailyBoxes(World& w, GameObject* menu) {
  for (bool challenge : {false, true}) {
    GameObject* box = NewCanvas(w, challenge ? "challengeBox" : "missionsBox", nullptr, 45);
    Shade(w, box);
    GameObject* card = Center(w, "Box", box, {0, 0}, {420, 400});
    Panel(card, kBox, 26);
    auto* goal = box->AddComponent<DailyGoalBox>();
    goal->isChallenge = challenge;
    Label(w, "Title", card, {0, 150}, {380, 56}, challenge ? "CHALLENGE" : "MISSIONS", 36, kGold, true);
    Label(w, "Note", card, {0, 105}, {380, 32}, challenge ? "Collect letters" : "Collect items", 22,
          {1, 1, 1, 0.85f});
    GameObject* content = Center(w, "Content", card, {0, 20}, {380, 120});
    goal->parentContent = content;
    // Only the mission has a token. iconRequire is not set here for the challenge, and textInfo
    // sits at x 0 instead of 30 because there is no token to clear.
    if (!challenge) {
      GameObject* token = Center(w, "IconRequire", content, {-120, 25}, {44, 44});
      goal->iconRequire = token->AddComponent<UiImage>();
      goal->iconRequire->shape = UiImage::kCircle;
    }
    goal->textInfo =
        Label(w, "TextInfo", content, {challenge ? 0.0f : 30.0f, 25}, {300, 44}, "", 26, {1, 1, 1, 1}, true);
    goal->textResult = Label(w, "TextResult", content, {0, -30}, {360, 40}, "", 24, kGold);
    // Hangs on the card and not on Content, so it can show while Content is switched off.
    goal->textNoContent = Label(w, "TextNoContent", card, {0, 20}, {380, 60}, "", 28, {1, 1, 1, 0.7f});
    UiButton* apply = Button(
        w, "ButtonApplyCancel", card, {-95, -140}, {170, 60}, "menuApply", kCurrent,
        [goal] { goal->ButtonApplyCancelClick(); }, 24, true);
    // The label is reached by name, so the button must have a child called Text that carries the
    // UiText.
    goal->textApplyCancel = Modules::SearchByName(&apply->gameObject(), "Text")->GetComponent<UiText>();
    goal->imageButApplyCancel = apply->GetComponent<UiImage>();
    Button(
        w, "ButtonClose", card, {95, -140}, {170, 60}, "taskClose", kHome,
        [goal] { goal->ButtonCloseClick(); }, 24);
    box->SetActive(false);
    if (menu)
      Button(
          w, challenge ? "ButtonChallenge" : "ButtonMissions", menu, {challenge ? 180.0f : -180.0f, -80},
          {110, 56}, challenge ? "menuChallenge" : "menuMissions", {0.85f, 0.45f, 0.15f, 1},
          [goal] { goal->StartShowMessage(); }, 20);
  }
}

// The run's mission panel (token and count) and challenge panel (a slot per letter).
void BuildDailyPanels(World& w, Modules& m, GameObject* runUi) {
  if (!runUi) return;
  GameObject* mission = Node(w, "panelMissions", runUi, {0, 1}, {0, 1}, {80, -275}, {140, 52});
  Panel(mission, {0, 0, 0, 0.5f}, 16);
  GameObject* token = Center(w, "IconMissions", mission, {-42, 0}, {36, 36});
  auto* disc = token->AddComponent<UiImage>();
  disc->shape = UiImage::kCircle;
  // The name is used twice: the outer object only holds the place, and the UiText is on its child.
  GameObject* outer = Center(w, "TextMissions", mission, {20, 0}, {90, 44});
  Label(w, "TextMissions", outer, {0, 0}, {90, 44}, "", 24, {1, 1, 1, 1}, true);
  mission->SetActive(false);
  m.panelMissions = mission;

  GameObject* challenge = Node(w, "panelChallenge", runUi, {0.5f, 1}, {0.5f, 1}, {0, -214}, {440, 56});
  Panel(challenge, {1, 1, 1, 0.8f}, 16);
  challenge->AddComponent<PanelAutoHide>();
  GameObject* content = Center(w, "Content", challenge, {0, 0}, {440, 56});
  // Makes every letter slot up front, inactive and all at the centre; kMaxWord is thus the longest
  // word the panel has labels for.
  for (size_t i = 0; i < DailyGoals::kMaxWord; ++i)
    Label(w, "Text", content, {0, 0}, {32, 48}, "", 34, {1, 1, 1, 1}, true)->gameObject().SetActive(false);
  challenge->SetActive(false);
  m.panelChallenge = challenge;
}

// The panel every reward shows in: title, icon and amount, under "Content" (its second child).
void BuildBonusPanel(World& w, Modules& m) {
  GameObject* panel = NewCanvas(w, "panelBonus", nullptr, 48);
  // Must be made before Content, or Content would no longer be the second child.
  GameObject* shade = Shade(w, panel, 0.5f);
  GameObject* content = Center(w, "Content", panel, {0, 40}, {380, 300});
  Panel(content, kBox, 26);
  Label(w, "Title", content, {0, 100}, {360, 60}, "", 30, kGold, true);
  GameObject* icon = Center(w, "Icon", content, {0, 10}, {96, 96});
  auto* disc = icon->AddComponent<UiImage>();
  disc->shape = UiImage::kCircle;
  disc->color = kGold;
  Label(w, "Amount", content, {0, -62}, {300, 52}, "", 40, {1, 1, 1, 1}, true);
  Label(w, "Kind", content, {0, -108}, {340, 34}, "", 24, {1, 1, 1, 0.85f});
  auto close = [panel] { panel->SetActive(false); };
  // A tap on the shade closes the panel just as the OK button does; Shade has to supply the
  // UiButton used here.
  shade->GetComponent<UiButton>()->onClicked = close;
  Button(w, "ButtonOk", panel, {0, -170}, {200, 64}, "taskOk", kButton, close, 26);
  panel->SetActive(false);
  m.panelBonus = panel;
}
}  // namespace

// Modules must already hold containMainGame, which BuildPopUps reads. A second call would build
// another set and point Modules at it.
void TaskPages::Build(World& w, Modules& m, GameObject* menu, GameObject* runUi) {
  BuildList(w, m, menu);
  BuildPopUps(w, m, runUi);
  BuildDailyPanels(w, m, runUi);
  BuildDailyBoxes(w, menu);
  BuildBonusPanel(w, m);
}

}  // namespace vt
