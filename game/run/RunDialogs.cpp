/*
 * Builds the dialogs that can interrupt a run on one canvas layer and wires their buttons to the
 * components on the dialog roots. Order matters: the continue offer comes first because the key
 * dialog takes its pointer from the result struct, and the countdown is made before the pause box
 * that refers to it. The button handlers hold raw pointers and references to the session, the page
 * and those components, so these must live as long as the buttons can be pressed.
 */
#include "game/run/RunDialogs.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiDialog.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/core/GameSession.h"
#include "game/run/MessageBuyKeys.h"
#include "game/run/MessagePauseGame.h"
#include "game/run/MessageSaveMe.h"
#include "game/run/MessageTimeCount.h"
#include "game/run/PageMainGame.h"
#include "game/run/RadialBar.h"
#include "game/run/UiKit.h"
#include "game/run/UpdateCountTime.h"
#include "game/text/TextTable.h"

namespace vt {

namespace {

using namespace ui_kit;

const Color kGreen{0.20f, 0.72f, 0.35f, 1};

GameObject* Whole(World& w, std::string_view name, GameObject* parent) {
  return Node(w, name, parent, {0, 0}, {1, 1}, {}, {});
}
// A full-screen dialog that opens and closes with its animation.
GameObject* Dialog(World& w, std::string_view name, GameObject* parent) {
  GameObject* o = Whole(w, name, parent);
  o->AddComponent<UiDialog>();
  return o;
}
// Panel sets a rounded rectangle first; replacing the shape afterwards keeps the colour it was
// given.
UiImage* Disc(GameObject* o, Color c) {
  UiImage* img = Panel(o, c);
  img->shape = UiImage::kCircle;
  return img;
}
UiImage* Plain(GameObject* o, Color c) {
  UiImage* img = Panel(o, c);
  img->shape = UiImage::kRect;
  return img;
}
// Texts of the dialogs are bold unless told.
UiText* Title(World& w, std::string_view name, GameObject* parent, Vec2 pos, Vec2 size, std::string text,
              float fontSize, Color c = {1, 1, 1, 1}, bool bold = true) {
  return Label(w, name, parent, pos, size, std::move(text), fontSize, c, bold);
}
// Returns the shade's button rather than its object, so that a caller can attach a handler for
// presses outside the box.
UiButton* ShadeOf(World& w, GameObject* dialog, float alpha) {
  return Shade(w, dialog, alpha)->GetComponent<UiButton>();
}
// A dialog button whose handler plays the button sound itself; `label` gets its caption's text.
UiButton* Press(World& w, std::string_view name, GameObject* parent, Vec2 pos, Vec2 size,
                std::string_view caption, Color c, std::function<void()> onClick, UiText** label = nullptr) {
  // The last argument is ownSound: it turns off the button's built-in sound, which would otherwise
  // play on top of the handler's.
  UiButton* b = Button(w, name, parent, pos, size, caption, c, std::move(onClick), 26, true);
  // At this point the caption is the one text under the button, so the search cannot pick up
  // another. Texts added to the button must come after this.
  if (label) *label = b->gameObject().GetComponentInChildren<UiText>();
  return b;
}

void BuildSaveMe(World& w, GameObject* layer, GameSession& session, RunDialogs& out) {
  Modules& m = session.modules;
  GameObject* root = Dialog(w, "mesSaveMeBox", layer);
  m.mesSaveMeBox = root;
  auto* offer = root->AddComponent<MessageSaveMe>();
  // A press outside the box goes to the offer. The other dialogs built here leave their shade
  // without a handler.
  ShadeOf(w, root, 0.5f)->onClicked = [offer] { offer->PanelOutsideClick(true); };
  GameObject* box = Center(w, "Box", root, {0, 20}, {400, 470});
  Panel(box, kBox, 28);
  offer->textSaveMe = Title(w, "Title", box, {0, 190}, {380, 60}, "", 44, kGold);
  // The bar: a ring of marks round the seconds left.
  GameObject* ring = Center(w, "iconCooldown", box, {0, 50}, {200, 200});
  auto* bar = ring->AddComponent<RadialBar>();
  constexpr int kMarks = 30;
  constexpr float kRadius = 84;
  for (int i = 0; i < kMarks; ++i) {
    // Sine for x and cosine for y start the ring at the top and run clockwise: mark 0 sits at (0,
    // 84), mark 5 at 60 degrees, about (72.7, 42), and mark 15 at the bottom, (0, -84).
    float a = float(i) / kMarks * 2 * std::numbers::pi_v<float>;
    GameObject* mark = Center(w, "Mark", ring, {kRadius * std::sin(a), kRadius * std::cos(a)}, {16, 16});
    Disc(mark, kGold);
    // RadialBar lights marks by index from the front, so they must be added in the order of their
    // angle.
    bar->marks.push_back(mark);
  }
  offer->iconCooldown = bar;
  offer->textCooldown = Title(w, "textCooldown", ring, {0, 0}, {140, 100}, "", 72);
  // Press fills this in before it returns, so the label can be restyled straight after the call.
  UiText* price = nullptr;
  Press(
      w, "ButtonSaveMe", box, {-95, -115}, {170, 76}, "", kGold, [offer] { offer->ButtonSaveMeClick(); },
      &price);
  // Replaces the white, size-26 style that buttons are built with, so the price reads dark on the
  // gold plate.
  price->color = {0.15f, 0.1f, 0, 1};
  price->fontSize = 34;
  // The key chip beside the price, as on the menu's counter.
  GameObject* chip = Center(w, "Key", &price->gameObject(), {-52, 0}, {36, 36});
  Disc(chip, {0.15f, 0.1f, 0, 0.85f});
  Title(w, "Tag", chip, {0, 0}, {36, 36}, "K", 20, kGold);
  offer->textKey = price;
  UiText* free = nullptr;
  Press(
      w, "ButtonFree", box, {95, -115}, {170, 76}, "playSaveMeAds", kGreen, [offer] { offer->OnFreeClick(); },
      &free);
  offer->textSaveMeAds = free;
  GameObject* owned = Center(w, "Keys", box, {0, -195}, {260, 44});
  Panel(owned, {0, 0, 0, 0.35f}, 22);
  Title(w, "Tag", owned, {-70, 0}, {100, 40}, "Keys", 22, kGold);
  offer->totalTextKey = Title(w, "totalTextKey", owned, {40, 0}, {120, 40}, "", 26);
  out.saveMe = offer;
}

void BuildKeyDialogs(World& w, GameObject* layer, GameSession& session, PageMainGame& page, RunDialogs& out) {
  Modules& m = session.modules;
  GameObject* keys = Dialog(w, "mesBuyKeys", layer);
  auto* buy = keys->AddComponent<MessageBuyKeys>();
  // Set by BuildSaveMe, which must already have run; otherwise a null offer would be stored here.
  buy->offer = out.saveMe;
  ShadeOf(w, keys, 0.5f);
  GameObject* box = Center(w, "Box", keys, {0, 0}, {400, 300});
  Panel(box, kBox, 28);
  Title(w, "Title", box, {0, 100}, {380, 56}, std::string(TextTable::English("playSaveMe")), 40, kGold);
  buy->textNeedKeys = Title(w, "textNeedKeys", box, {0, 40}, {380, 44}, "", 28);
  buy->textTotalKeys = Title(w, "textTotalKeys", box, {0, -5}, {380, 40}, "", 24, {1, 1, 1, 0.85f}, false);
  Press(w, "ButtonApply", box, {-90, -95}, {160, 70}, "menuApply", kGold, [buy] { buy->ButtonApply(); });
  Press(w, "ButtonCancel", box, {90, -95}, {160, 70}, "menuCancel", kHome, [buy] { buy->ButtonCancel(); });
  out.buyKeys = buy;
  page.dialogs.push_back(keys);

  // Shown only by the scene's own wiring; while one is up it counts as an open dialog.
  struct Note {
    std::string_view name, title;
    // A pointer to member lets one loop store its dialog in a different Modules field on each
    // pass.
    GameObject* Modules::*field;
  };
  for (const Note& n : {Note{"mesSaveMeFullBox", "playSaveMe", &Modules::mesSaveMeFullBox},
                        Note{"mesNotEnoughKey", "heroNotEnough", &Modules::mesNotEnoughKey}}) {
    GameObject* d = Dialog(w, n.name, layer);
    m.*n.field = d;
    ShadeOf(w, d, 0.5f);
    GameObject* box2 = Center(w, "Box", d, {0, 0}, {380, 240});
    Panel(box2, kBox, 28);
    Title(w, "Title", box2, {0, 50}, {360, 60}, std::string(TextTable::English(n.title)), 36, kGold);
    // The dialog pointer is captured by value because `d` and `n` end with the loop pass, while
    // the handler lives on with the button.
    Press(w, "ButtonClose", box2, {0, -60}, {180, 64}, "otherTapContinue", kHome, [&session, d] {
      session.audio.PlayAudioClipFree(session.audio.clips.audioButton);
      // Closing goes through the dialog's trigger instead of SetActive, which would hide it at
      // once and skip the closing animation.
      if (auto* dialog = d->GetComponent<UiDialog>()) dialog->SetTrigger("TriClose");
    });
    page.dialogs.push_back(d);
  }
}

void BuildPause(World& w, GameObject* layer, PageMainGame& page, RunDialogs& out) {
  // The countdown after the pause: the digit pulses under "Resume in" over the stopped run.
  GameObject* count = Whole(w, "mesCountTime", layer);
  // The root comes from Whole, not Dialog, so the countdown has no UiDialog and no opening or
  // closing animation.
  auto* countdown = count->AddComponent<MessageTimeCount>();
  // A soft backdrop, so the count reads over a busy track.
  Panel(Center(w, "Backdrop", count, {0, 10}, {320, 250}), {0, 0, 0, 0.4f}, 30);
  countdown->textStartIn = Title(w, "textStartIn", count, {0, 60}, {400, 60}, "", 40, {1, 1, 1, 1});
  // Made as a template and not under the layer, so the loop in Build that hides the layer's
  // children does not concern it. The pause box receives it as effectCount.
  GameObject* digit = w.CreateTemplate("effectCount");
  digit->AddComponent<UiRect>()->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -35}, {200, 160});
  auto* digitText = digit->AddComponent<UiText>();
  digitText->fontSize = 120;
  digitText->bold = true;
  digitText->color = kGold;
  digit->AddComponent<UpdateCountTime>()->myText = digitText;
  out.countdown = countdown;

  GameObject* root = Dialog(w, "mesPauseGame", layer);
  auto* pause = root->AddComponent<MessagePauseGame>();
  pause->countTimeResume = countdown;
  pause->effectCount = digit;
  ShadeOf(w, root, 0.55f);
  GameObject* box = Center(w, "Box", root, {0, 0}, {380, 360});
  Panel(box, kBox, 28);
  Title(w, "Title", box, {0, 120}, {360, 64}, std::string(TextTable::English("playPaused")), 48, kGold);
  Press(w, "ButtonResume", box, {0, 20}, {260, 80}, "playResume", kButton,
        [pause] { pause->ButtonCloseClick(); });
  UiText* home = nullptr;
  Press(
      w, "ButtonHome", box, {0, -95}, {260, 70}, "playGoHome", kHome, [pause] { pause->ButtonHomeClick(); },
      &home);
  pause->textGoHome = home;
  out.pause = pause;
  page.pauseGame = pause;
  // The countdown joins the list as well, so the page has it among its dialogs although it carries
  // no UiDialog.
  page.dialogs.push_back(count);
  page.dialogs.push_back(root);
}

}  // namespace

RunDialogs RunDialogs::Build(World& world, GameSession& session, PageMainGame& page) {
  RunDialogs out;
  // Over the run's pop-ups and the task list (45), under the reward panels and the first-play bonus.
  GameObject* layer = NewCanvas(world, "RunDialogs", nullptr, 47);
  BuildSaveMe(world, layer, session, out);
  // BuildSaveMe is not given the page, so its box is added here; the other two builders add their
  // own.
  page.dialogs.push_back(session.modules.mesSaveMeBox);
  BuildKeyDialogs(world, layer, session, page, out);
  BuildPause(world, layer, page, out);
  // Hides the layer's direct children in one go once they all exist. A dialog added to the layer
  // after this loop would start out visible.
  for (GameObject* d : layer->children()) d->SetActive(false);

  // The in-run pause button, top left of the run's interface.
  if (GameObject* play = page.containUIPlay) {
    GameObject* o = Node(world, "ButtonPause", play, {0, 1}, {0, 1}, {48, -40}, {64, 64});
    Disc(o, {0, 0, 0, 0.45f});
    auto* b = o->AddComponent<UiButton>();
    b->playSound = false;  // the pause plays it
    b->onClicked = [&page] { page.ButtonPauseGameClick(); };
    // The bars are 9 wide and centred 8 to either side, so they cover -12.5 to -3.5 and 3.5 to
    // 12.5, with a gap of 7 between them.
    for (float x : {-8.0f, 8.0f}) Plain(Center(world, "Bar", o, {x, 0}, {9, 28}), {1, 1, 1, 1});
    // Stays null in the result when the page has no containUIPlay, so callers must allow for that.
    out.buttonPause = o;
  }
  return out;
}

}  // namespace vt
