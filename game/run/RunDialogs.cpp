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
#include "game/run/UpdateCountTime.h"
#include "game/text/TextTable.h"

namespace vt {

namespace {

const Color kBox{0.10f, 0.16f, 0.34f, 0.97f};
const Color kGold{1.0f, 0.8f, 0.2f, 1};
const Color kGreen{0.20f, 0.72f, 0.35f, 1};
const Color kBlue{0.16f, 0.55f, 0.95f, 1};
const Color kGrey{0.35f, 0.38f, 0.48f, 1};

// Pieces of a dialog, placed from the centre of their parent in canvas units.
struct Parts {
  World& w;

  GameObject* At(std::string_view name, GameObject* parent, Vec2 pos, Vec2 size) const {
    GameObject* o = w.CreateObject(std::string(name), parent);
    o->AddComponent<UiRect>()->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    return o;
  }
  GameObject* Whole(std::string_view name, GameObject* parent) const {
    GameObject* o = w.CreateObject(std::string(name), parent);
    o->AddComponent<UiRect>()->SetLayout({0, 0}, {1, 1}, {}, {});
    return o;
  }
  UiImage* Fill(GameObject* o, Color c, int shape = UiImage::kRoundedRect, float radius = 24) const {
    auto* img = o->AddComponent<UiImage>();
    img->shape = shape;
    img->cornerRadius = radius;
    img->color = c;
    return img;
  }
  UiText* Text(std::string_view name, GameObject* parent, Vec2 pos, Vec2 size, std::string text,
               float fontSize, Color c = {1, 1, 1, 1}, bool bold = true) const {
    auto* t = At(name, parent, pos, size)->AddComponent<UiText>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    t->color = c;
    t->bold = bold;
    return t;
  }
  // A button whose handler plays the button sound itself.
  UiButton* Press(std::string_view name, GameObject* parent, Vec2 pos, Vec2 size, std::string_view caption,
                  Color c, std::function<void()> onClick, UiText** label = nullptr) const {
    GameObject* o = At(name, parent, pos, size);
    Fill(o, c, UiImage::kRoundedRect, size.y * 0.3f);
    auto* b = o->AddComponent<UiButton>();
    b->onClicked = std::move(onClick);
    b->playSound = false;
    UiText* t = Text("Text", o, {0, 0}, size, std::string(TextTable::English(caption)), 26);
    if (label) *label = t;
    return b;
  }
  // The dimmed screen behind a dialog; it takes the taps the dialog does not.
  UiButton* Shade(GameObject* dialog, float alpha) const {
    GameObject* o = Whole("Shade", dialog);
    Fill(o, {0, 0, 0, alpha}, UiImage::kRect, 0);
    auto* b = o->AddComponent<UiButton>();
    b->playSound = false;
    return b;
  }
  // A full-screen dialog that opens and closes with its animation, hidden at the end of the build.
  GameObject* Dialog(std::string_view name, GameObject* parent) const {
    GameObject* o = Whole(name, parent);
    o->AddComponent<UiDialog>();
    return o;
  }
};

void BuildSaveMe(const Parts& p, GameObject* layer, GameSession& session, RunDialogs& out) {
  Modules& m = session.modules;
  GameObject* root = p.Dialog("mesSaveMeBox", layer);
  m.mesSaveMeBox = root;
  auto* offer = root->AddComponent<MessageSaveMe>();
  p.Shade(root, 0.5f)->onClicked = [offer] { offer->PanelOutsideClick(true); };
  GameObject* box = p.At("Box", root, {0, 20}, {400, 470});
  p.Fill(box, kBox, UiImage::kRoundedRect, 28);
  offer->textSaveMe = p.Text("Title", box, {0, 190}, {380, 60}, "", 44, kGold);
  // The bar: a ring of marks round the seconds left.
  GameObject* ring = p.At("iconCooldown", box, {0, 50}, {200, 200});
  auto* bar = ring->AddComponent<RadialBar>();
  constexpr int kMarks = 30;
  constexpr float kRadius = 84;
  for (int i = 0; i < kMarks; ++i) {
    float a = float(i) / kMarks * 2 * std::numbers::pi_v<float>;
    GameObject* mark = p.At("Mark", ring, {kRadius * std::sin(a), kRadius * std::cos(a)}, {16, 16});
    p.Fill(mark, kGold, UiImage::kCircle);
    bar->marks.push_back(mark);
  }
  offer->iconCooldown = bar;
  offer->textCooldown = p.Text("textCooldown", ring, {0, 0}, {140, 100}, "", 72);
  UiText* price = nullptr;
  p.Press(
      "ButtonSaveMe", box, {-95, -115}, {170, 76}, "", kGold, [offer] { offer->ButtonSaveMeClick(); },
      &price);
  price->color = {0.15f, 0.1f, 0, 1};
  price->fontSize = 34;
  // The key chip beside the price, as on the menu's counter.
  GameObject* chip = p.At("Key", &price->gameObject(), {-52, 0}, {36, 36});
  p.Fill(chip, {0.15f, 0.1f, 0, 0.85f}, UiImage::kCircle);
  p.Text("Tag", chip, {0, 0}, {36, 36}, "K", 20, kGold);
  offer->textKey = price;
  UiText* free = nullptr;
  p.Press(
      "ButtonFree", box, {95, -115}, {170, 76}, "playSaveMeAds", kGreen, [offer] { offer->OnFreeClick(); },
      &free);
  offer->textSaveMeAds = free;
  GameObject* owned = p.At("Keys", box, {0, -195}, {260, 44});
  p.Fill(owned, {0, 0, 0, 0.35f}, UiImage::kRoundedRect, 22);
  p.Text("Tag", owned, {-70, 0}, {100, 40}, "Keys", 22, kGold);
  offer->totalTextKey = p.Text("totalTextKey", owned, {40, 0}, {120, 40}, "", 26);
  out.saveMe = offer;
}

void BuildKeyDialogs(const Parts& p, GameObject* layer, GameSession& session, PageMainGame& page,
                     RunDialogs& out) {
  Modules& m = session.modules;
  GameObject* keys = p.Dialog("mesBuyKeys", layer);
  auto* buy = keys->AddComponent<MessageBuyKeys>();
  buy->offer = out.saveMe;
  p.Shade(keys, 0.5f);
  GameObject* box = p.At("Box", keys, {0, 0}, {400, 300});
  p.Fill(box, kBox, UiImage::kRoundedRect, 28);
  p.Text("Title", box, {0, 100}, {380, 56}, std::string(TextTable::English("playSaveMe")), 40, kGold);
  buy->textNeedKeys = p.Text("textNeedKeys", box, {0, 40}, {380, 44}, "", 28);
  buy->textTotalKeys = p.Text("textTotalKeys", box, {0, -5}, {380, 40}, "", 24, {1, 1, 1, 0.85f}, false);
  p.Press("ButtonApply", box, {-90, -95}, {160, 70}, "menuApply", kGold, [buy] { buy->ButtonApply(); });
  p.Press("ButtonCancel", box, {90, -95}, {160, 70}, "menuCancel", kGrey, [buy] { buy->ButtonCancel(); });
  out.buyKeys = buy;
  page.dialogs.push_back(keys);

  // Shown only by the scene's own wiring; while one is up it counts as an open dialog.
  struct Note {
    std::string_view name, title;
    GameObject* Modules::*field;
  };
  for (const Note& n : {Note{"mesSaveMeFullBox", "playSaveMe", &Modules::mesSaveMeFullBox},
                        Note{"mesNotEnoughKey", "heroNotEnough", &Modules::mesNotEnoughKey}}) {
    GameObject* d = p.Dialog(n.name, layer);
    m.*n.field = d;
    p.Shade(d, 0.5f);
    GameObject* box2 = p.At("Box", d, {0, 0}, {380, 240});
    p.Fill(box2, kBox, UiImage::kRoundedRect, 28);
    p.Text("Title", box2, {0, 50}, {360, 60}, std::string(TextTable::English(n.title)), 36, kGold);
    p.Press("ButtonClose", box2, {0, -60}, {180, 64}, "otherTapContinue", kGrey, [&session, d] {
      session.audio.PlayAudioClipFree(session.audio.clips.audioButton);
      if (auto* dialog = d->GetComponent<UiDialog>()) dialog->SetTrigger("TriClose");
    });
    page.dialogs.push_back(d);
  }
}

void BuildPause(const Parts& p, GameObject* layer, PageMainGame& page, RunDialogs& out) {
  // The countdown after the pause: the digit pulses under "Resume in" over the stopped run.
  GameObject* count = p.Whole("mesCountTime", layer);
  auto* countdown = count->AddComponent<MessageTimeCount>();
  // A soft backdrop, so the count reads over a busy track.
  p.Fill(p.At("Backdrop", count, {0, 10}, {320, 250}), {0, 0, 0, 0.4f}, UiImage::kRoundedRect, 30);
  countdown->textStartIn = p.Text("textStartIn", count, {0, 60}, {400, 60}, "", 40, {1, 1, 1, 1});
  GameObject* digit = p.w.CreateTemplate("effectCount");
  digit->AddComponent<UiRect>()->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -35}, {200, 160});
  auto* digitText = digit->AddComponent<UiText>();
  digitText->fontSize = 120;
  digitText->bold = true;
  digitText->color = kGold;
  digit->AddComponent<UpdateCountTime>()->myText = digitText;
  out.countdown = countdown;

  GameObject* root = p.Dialog("mesPauseGame", layer);
  auto* pause = root->AddComponent<MessagePauseGame>();
  pause->countTimeResume = countdown;
  pause->effectCount = digit;
  p.Shade(root, 0.55f);
  GameObject* box = p.At("Box", root, {0, 0}, {380, 360});
  p.Fill(box, kBox, UiImage::kRoundedRect, 28);
  p.Text("Title", box, {0, 120}, {360, 64}, std::string(TextTable::English("playPaused")), 48, kGold);
  p.Press("ButtonResume", box, {0, 20}, {260, 80}, "playResume", kBlue,
          [pause] { pause->ButtonCloseClick(); });
  UiText* home = nullptr;
  p.Press(
      "ButtonHome", box, {0, -95}, {260, 70}, "playGoHome", kGrey, [pause] { pause->ButtonHomeClick(); },
      &home);
  pause->textGoHome = home;
  out.pause = pause;
  page.pauseGame = pause;
  page.dialogs.push_back(count);
  page.dialogs.push_back(root);
}

}  // namespace

RunDialogs RunDialogs::Build(World& world, GameSession& session, PageMainGame& page) {
  RunDialogs out;
  Parts p{world};
  GameObject* layer = world.CreateObject("RunDialogs");
  layer->AddComponent<Canvas>()->sortOrder = 45;
  BuildSaveMe(p, layer, session, out);
  page.dialogs.push_back(session.modules.mesSaveMeBox);
  BuildKeyDialogs(p, layer, session, page, out);
  BuildPause(p, layer, page, out);
  for (GameObject* d : layer->children()) d->SetActive(false);

  // The in-run pause button, top left of the run's interface.
  if (GameObject* play = page.containUIPlay) {
    GameObject* o = world.CreateObject("ButtonPause", play);
    o->AddComponent<UiRect>()->SetLayout({0, 1}, {0, 1}, {48, -40}, {64, 64});
    p.Fill(o, {0, 0, 0, 0.45f}, UiImage::kCircle);
    auto* b = o->AddComponent<UiButton>();
    b->playSound = false;  // the pause plays it
    b->onClicked = [&page] { page.ButtonPauseGameClick(); };
    for (float x : {-8.0f, 8.0f}) p.Fill(p.At("Bar", o, {x, 0}, {9, 28}), {1, 1, 1, 1}, UiImage::kRect, 0);
    out.buttonPause = o;
  }
  return out;
}

}  // namespace vt
