// The few ways the game builds its pages in code: anchored nodes, labels, panels, buttons and
// canvases, with the game's shared colours. Stateless.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Math.h"

namespace vt {

class GameObject;
class UiButton;
class UiImage;
class UiText;
class World;

namespace ui_kit {

inline const Color kGold{1.0f, 0.8f, 0.2f, 1};
inline const Color kPanel{0.06f, 0.10f, 0.22f, 0.88f};
inline const Color kButton{0.16f, 0.55f, 0.95f, 1};
inline const Color kHome{0.35f, 0.38f, 0.48f, 1};
inline const Color kBox{0.10f, 0.16f, 0.34f, 1};

GameObject* Node(World& w, std::string_view name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                 Vec2 pos, Vec2 size);
GameObject* Center(World& w, std::string_view name, GameObject* parent, Vec2 pos, Vec2 size);
UiText* Label(World& w, std::string_view name, GameObject* parent, Vec2 pos, Vec2 size, std::string text,
              float fontSize, Color color = {1, 1, 1, 1}, bool bold = false);
UiImage* Panel(GameObject* o, Color color, float radius = 18);
// A button with its label from the text table. ownSound: the handler plays the button's sound
// itself (Play, Home, dialog buttons), so the press sound of the button stays off.
UiButton* Button(World& w, std::string_view name, GameObject* parent, Vec2 pos, Vec2 size,
                 std::string_view textField, Color color, std::function<void()> onClick, float fontSize = 26,
                 bool ownSound = false);
GameObject* NewCanvas(World& w, std::string_view name, GameObject* parent, int sortOrder);
// A full-screen dimming layer that takes the taps the dialog above it covers.
GameObject* Shade(World& w, GameObject* parent, float alpha = 0.55f);

}  // namespace ui_kit
}  // namespace vt
