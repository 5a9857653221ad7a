/*
 * Builds interface pieces in layers: Node makes an object with a rect, Center pins it to the
 * middle of its parent, and Label, Panel and Button add components on top. Helpers return the
 * component when callers are likely to adjust it, otherwise the object.
 */
#include "game/run/UiKit.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/text/TextTable.h"

namespace vt::ui_kit {

// Equal anchors pin the node to one point, with `size` as its extent. Anchors {0, 0} and {1, 1}
// with zero position and size make it fill its parent.
GameObject* Node(World& w, std::string_view name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                 Vec2 pos, Vec2 size) {
  GameObject* o = w.CreateObject(std::string(name), parent);
  o->AddComponent<UiRect>()->SetLayout(anchorMin, anchorMax, pos, size);
  return o;
}

GameObject* Center(World& w, std::string_view name, GameObject* parent, Vec2 pos, Vec2 size) {
  return Node(w, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
}

UiText* Label(World& w, std::string_view name, GameObject* parent, Vec2 pos, Vec2 size, std::string text,
              float fontSize, Color color, bool bold) {
  auto* t = Center(w, name, parent, pos, size)->AddComponent<UiText>();
  t->text = std::move(text);
  t->fontSize = fontSize;
  t->color = color;
  t->bold = bold;
  return t;
}

UiImage* Panel(GameObject* o, Color color, float radius) {
  auto* img = o->AddComponent<UiImage>();
  img->shape = UiImage::kRoundedRect;
  img->cornerRadius = radius;
  img->color = color;
  return img;
}

UiButton* Button(World& w, std::string_view name, GameObject* parent, Vec2 pos, Vec2 size,
                 std::string_view textField, Color color, std::function<void()> onClick, float fontSize,
                 bool ownSound) {
  GameObject* o = Center(w, name, parent, pos, size);
  // The corner radius follows the height: a button 70 high gets 21.
  Panel(o, color, size.y * 0.3f);
  auto* b = o->AddComponent<UiButton>();
  b->onClicked = std::move(onClick);
  b->playSound = !ownSound;
  // `textField` is a key into the text table, not the caption itself.
  Label(w, "Text", o, {0, 0}, size, std::string(TextTable::English(textField)), fontSize, {1, 1, 1, 1}, true);
  return b;
}

GameObject* NewCanvas(World& w, std::string_view name, GameObject* parent, int sortOrder) {
  GameObject* o = w.CreateObject(std::string(name), parent);
  o->AddComponent<vt::Canvas>()->sortOrder = sortOrder;
  return o;
}

GameObject* Shade(World& w, GameObject* parent, float alpha) {
  GameObject* shade = Node(w, "Shade", parent, {0, 0}, {1, 1}, {}, {});
  shade->AddComponent<UiImage>()->color = {0, 0, 0, alpha};
  // The button starts silent and without a handler; a caller may attach one to react to presses on
  // the shade.
  shade->AddComponent<UiButton>()->playSound = false;
  return shade;
}

}  // namespace vt::ui_kit
