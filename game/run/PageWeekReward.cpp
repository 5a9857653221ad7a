// The main page's pay-out of the weekly reward: once the online client has the server's confirmed
// claim (typeWeekReward 1 to 3), the coins go to the totals and the message shows for 10 s.
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/run/PageMainGame.h"
#include "game/text/TextTable.h"

namespace vt {

namespace {

constexpr int32_t kWeekRewardCoins[] = {250000, 150000, 50000};

UiText* Line(World& w, std::string_view name, GameObject* parent, Vec2 pos, Vec2 size, float fontSize,
             bool bold) {
  GameObject* o = w.CreateObject(std::string(name), parent);
  o->AddComponent<UiRect>()->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
  auto* t = o->AddComponent<UiText>();
  t->fontSize = fontSize;
  t->bold = bold;
  return t;
}

// The message: a panel whose second child reads the place, the third the title, the fourth the
// amount won.
GameObject* BuildMessage(World& w, GameObject* parent) {
  GameObject* mes = w.CreateObject("mesWeekReward", parent);
  mes->AddComponent<Canvas>()->sortOrder = 45;
  GameObject* panel = w.CreateObject("Panel", mes);
  panel->AddComponent<UiRect>()->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {420, 230});
  auto* back = panel->AddComponent<UiImage>();
  back->shape = UiImage::kRoundedRect;
  back->cornerRadius = 18;
  back->color = {0.06f, 0.10f, 0.22f, 0.92f};
  Line(w, "Place", mes, {0, 190}, {120, 70}, 56, true)->color = {1.0f, 0.8f, 0.2f, 1};
  Line(w, "Title", mes, {0, 130}, {400, 44}, 30, true);
  Line(w, "Detail", mes, {0, 60}, {380, 80}, 22, false);
  return mes;
}

}  // namespace

void PageMainGame::PayWeekReward() {
  Modules& m = modules();
  int place = m.typeWeekReward;
  if (place < 1 || place > 3) return;
  m.typeWeekReward = 0;
  const int32_t coins = kWeekRewardCoins[place - 1];
  m.totalCoin += coins;
  session_(*this).save().SaveCoin();
  if (!mesWeekReward) mesWeekReward = BuildMessage(world(), &gameObject());
  mesWeekReward->SetActive(true);
  const auto& kids = mesWeekReward->children();
  auto set = [&](size_t child, std::string text) {
    if (child < kids.size())
      if (auto* t = kids[child]->GetComponent<UiText>()) t->text = std::move(text);
  };
  set(1, std::to_string(place));
  set(2, std::string(TextTable::English("menuTitleWeekReward")));
  std::string detail(TextTable::English("menuDetailWeekReward"));
  if (size_t q = detail.find('?'); q != std::string::npos) detail.replace(q, 1, std::to_string(coins));
  set(3, detail);
  CancelInvoke("HideMesWeekReward");
  Invoke("HideMesWeekReward", 10);
}

void PageMainGame::HideMesWeekReward() {
  if (mesWeekReward) mesWeekReward->SetActive(false);
}

}  // namespace vt
