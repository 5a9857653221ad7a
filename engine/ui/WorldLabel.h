// A text floating at a point of the 3D world: projected through the main camera, drawn in the 2D
// layer under the canvases and scaled with its distance. Owned by its GameObject.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/UiTextBlock.h"

namespace vt {

class UiDrawList;
class UiSystem;

class WorldLabel : public Behaviour<WorldLabel> {
  VT_COMPONENT(WorldLabel)
 public:
  std::string text;
  float fontSize = 28;  // canvas units when seen from referenceDistance
  Color color;
  Vec3 offset{};  // from the object's position, world units
  float referenceDistance = 10;
  float minScale = 0.25f, maxScale = 3;
  bool bold = true;
  bool richText = true;
  int language = -1;  // -1: the UI's current language

  static void Reflect(TypeBuilder<WorldLabel>& t) {
    t.field("text", &WorldLabel::text)
        .field("fontSize", &WorldLabel::fontSize)
        .field("color", &WorldLabel::color)
        .field("offset", &WorldLabel::offset)
        .field("referenceDistance", &WorldLabel::referenceDistance)
        .field("minScale", &WorldLabel::minScale)
        .field("maxScale", &WorldLabel::maxScale)
        .field("bold", &WorldLabel::bold)
        .field("richText", &WorldLabel::richText)
        .field("language", &WorldLabel::language);
  }

  WorldLabel() = default;
  WorldLabel(const WorldLabel& o);

  // Where the last frame drew it: the window pixel of its point and the scale for its distance;
  // visible() is false when it was behind the camera or not drawn.
  bool visible() const { return visible_; }
  Vec2 screenPosition() const { return screen_; }
  float distanceScale() const { return scale_; }

  // Projects and draws; viewProjection and the screen size are the main camera's of this frame.
  void Draw(UiDrawList& list, UiSystem& ui, const Mat4& viewProjection, Vec3 cameraPosition,
            float canvasScale, float screenW, float screenH);
  void Hide() { visible_ = false; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiSystem;
  UiTextBlock block_;
  UiSystem* system_ = nullptr;
  bool visible_ = false;
  Vec2 screen_;
  float scale_ = 0;
};

}  // namespace vt
