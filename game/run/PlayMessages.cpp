#include "game/run/PlayMessages.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/core/DestroyParticle.h"
#include "game/core/Modules.h"
#include "game/run/MessagePop.h"
#include "game/run/SetValueDD.h"
#include "game/run/UiKit.h"
#include "game/text/TextTable.h"

namespace vt {

using namespace ui_kit;

namespace {
// A message template: a rounded plate with its lines, alive for `life` seconds once copied.
GameObject* Message(World& w, std::string_view name, Vec2 size, Color plate, float life) {
  GameObject* t = w.CreateTemplate(std::string(name));
  t->AddComponent<UiRect>()->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {}, size);
  Panel(t, plate, 22)->raycastTarget = false;
  auto* pop = t->AddComponent<MessagePop>();
  pop->fadeAfter = life - pop->fadeTime;
  t->AddComponent<DestroyParticle>()->timeMore = life;
  return t;
}

UiText* Line(World& w, GameObject* parent, Vec2 pos, Vec2 size, std::string text, float fontSize,
             Color color) {
  UiText* t = Label(w, "Text", parent, pos, size, std::move(text), fontSize, color, true);
  t->raycastTarget = false;
  return t;
}
}  // namespace

void BuildPlayMessages(World& w, Modules& m, GameObject* play) {
  // The banners stand under the task pop-up of the top edge, the coin messages under them, both
  // above the far end of the track, where what comes next shows.
  m.parentTextEffect = Node(w, "parentTextEffect", play, {0.5f, 0.7f}, {0.5f, 0.7f}, {}, {420, 90});
  m.containMesBoom = Node(w, "containMesBoom", play, {0.5f, 0.59f}, {0.5f, 0.59f}, {}, {300, 90});

  // A barrel's coin loss: "-23" in red beside a coin.
  GameObject* loss = Message(w, "mesDiamondDeduction", {190, 74}, {0.25f, 0.02f, 0.02f, 0.78f}, 1.4f);
  GameObject* icon = Center(w, "Icon", loss, {-56, 0}, {52, 52});
  icon->AddComponent<UiImage>()->sprite = AssetRef{"icons/coin.png"};
  icon->GetComponent<UiImage>()->preserveAspect = true;
  loss->AddComponent<SetValueDD>()->textValue =
      Line(w, loss, {26, 0}, {120, 64}, "-0", 46, {1, 0.3f, 0.25f, 1});
  m.mesDiamondDeduction = loss;

  // The secret box: its multiplier big and gold over the box's name.
  GameObject** boxes[] = {&m.mesMultiplyX30, &m.mesMultiplyX50, &m.mesMultiplyX80, &m.mesMultiplyX100,
                          &m.mesMultiplyX150};
  const int values[] = {30, 50, 80, 100, 150};
  for (int i = 0; i < 5; ++i) {
    const std::string x = "x" + std::to_string(values[i]);
    GameObject* box = Message(w, "mesMultiply" + x, {260, 104}, {0.22f, 0.06f, 0.32f, 0.85f}, 2.0f);
    Line(w, box, {0, 16}, {250, 60}, x, 56, kGold);
    Line(w, box, {0, -30}, {250, 30}, std::string(TextTable::English("playSecretBox")), 22, {1, 1, 1, 1});
    *boxes[i] = box;
  }

  // The double coins' banner; the same English line for every language until the texts are translated.
  GameObject* frenzy = Message(w, "textDiamond", {420, 80}, {0.45f, 0.05f, 0.4f, 0.8f}, 2.2f);
  Line(w, frenzy, {0, 0}, {410, 70}, std::string(TextTable::English("shopDouble")), 40, {1, 0.85f, 0.3f, 1});
  m.textDiamond.assign(1, frenzy);

  // The "+N" of the multiplier pops up, rises and fades before it goes.
  if (m.panelEffectAddPoint && !m.panelEffectAddPoint->GetComponent<MessagePop>()) {
    auto* pop = m.panelEffectAddPoint->AddComponent<MessagePop>();
    pop->rise = 80;
    pop->fadeAfter = 0.1f;
    pop->fadeTime = 0.2f;
  }
}

}  // namespace vt
