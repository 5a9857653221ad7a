// Runs a World's UI: lays out the canvases, turns pointer events into presses, clicks and drags, and
// builds the 2D draw list over the scene. Owned by the app; it joins the World and must go before it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Overlay.h"
#include "engine/scene/World.h"
#include "engine/ui/UiAffine.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSprites.h"

namespace vt {

class Canvas;
class FontLibrary;
class InputQueue;
class RenderSystem;
class Renderer;
class UiElement;
class UiRect;
class UiTextEngine;
class WorldLabel;
struct UiPointerEvent;

class UiSystem : public WorldSystem, public Overlay {
 public:
  static constexpr int kMaxPointers = 8;

  // Takes its pointer from the World's InputQueue, which the composer sets first; without one the
  // UI draws but takes no pointer.
  explicit UiSystem(World& world);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  World& world() const { return world_; }

  // Window size in pixels, the frame pointer events are in. Until it is set, the input queue's.
  void SetScreenSize(int w, int h);
  int screenWidth() const;
  int screenHeight() const;

  // Draws through this RenderSystem's renderer, as one of its overlays. Detach() undoes it; a
  // RenderSystem destroyed first is noticed and let go, with its renderer.
  void AttachTo(RenderSystem& rs);
  void Detach();
  // The renderer textures are made in, without drawing through a RenderSystem (tests, tools).
  void SetRenderer(Renderer* r);
  Renderer* renderer() const { return renderer_; }
  // Texts need the app's fonts; without them texts take space but draw nothing.
  void SetFonts(FontLibrary* fonts);
  UiTextEngine* textEngine() const { return text_.get(); }
  UiSprites& sprites() { return sprites_; }
  void SetContentDir(std::string dir) { sprites_.SetContentDir(std::move(dir)); }

  // The language texts use unless they name their own (see LanguageTable).
  int language() const { return language_; }
  void SetLanguage(int index) { language_ = index; }

  // Plays a canvas's button sound when the canvas has no hook of its own; the app wires it to audio.
  std::function<void(const AssetRef& sound)> onButtonSound;
  // Canvas units the pointer must move before a drag begins and takes the press from a button.
  float dragThreshold = 8;

  // Frame steps. FrameBegin lays out and handles the pointer; FrameEnd builds the draw list.
  void FrameBegin(World&) override;
  void FrameEnd(World&) override;
  void ComponentDestroyed(Component& c) override;
  void Draw2D(Renderer& renderer) override;

  // Lays every canvas out now; widgets' rect() values are fresh afterwards.
  void Layout();
  // Builds the draw list now (once a frame unless forced).
  void BuildDrawList(bool force = false);
  const UiDrawList& drawList() const { return list_; }

  // The topmost element under a window pixel that stops the pointer; nullptr over nothing.
  UiElement* HitTest(Vec2 window);
  // The element that would take a press there (see UiElement::TakesPress); nullptr if none.
  UiElement* PressTargetAt(Vec2 window);
  // Elements laid out last pass, in draw order: how many objects with a UiRect.
  int laidOutCount() const { return int(nodes_.size()); }

  // Called by canvases and labels as they are enabled and disabled.
  void Add(Canvas& c);
  void Remove(Canvas& c);
  void Add(WorldLabel& l);
  void Remove(WorldLabel& l);

 private:
  struct Node {
    GameObject* object;
    UiRect* rect;
    Canvas* canvas;
    UiAffine toWindow;
    Color color;
    int parent;  // node index, -1 for the canvas's own children
    int clip;    // index into clips_ of the clip that applies to it, -1 for none
    int firstElement, elementCount;
    bool blocks;
  };
  struct Pointer {
    bool down = false;
    int id = 0;
    Vec2 pressPos, lastPos;    // window pixels
    Canvas* canvas = nullptr;  // of the element hit by the press, for canvas units
    UiElement* pressed = nullptr;
    UiElement* drag = nullptr;
    bool dragging = false;
  };

  bool CheckAttachment();
  void CollectExisting(GameObject& o);
  void SortCanvases();
  void Visit(GameObject& o, const Rect& parentRect, const UiAffine& parentM, Color color, int clip,
             int parent, Canvas& canvas, const UiAffine& fitM);
  int HitNode(Vec2 window);
  UiElement* PressHandler(int node) const;
  UiElement* DragHandler(int node) const;
  bool Usable(const UiElement* e) const;
  Pointer* FindPointer(int id);
  UiPointerEvent Event(const Pointer& p, Vec2 window, Vec2 previous) const;
  void HandlePointer(int type, int id, Vec2 window);
  void Release(Pointer& p, Vec2 window, bool cancelled);
  void DrawLabels();

  World& world_;
  InputQueue* input_;
  RenderSystem* renderSystem_ = nullptr;
  Renderer* renderer_ = nullptr;
  std::unique_ptr<UiTextEngine> text_;
  UiSprites sprites_;
  int screenW_ = 0, screenH_ = 0;
  int language_ = 0;

  std::vector<Canvas*> canvases_;
  std::vector<WorldLabel*> labels_;
  int nextCanvasOrder_ = 0;

  // The layout tells rects and elements by their registered types, looked up once.
  const TypeInfo* rectType_ = nullptr;
  const TypeInfo* elementType_ = nullptr;
  // Per-frame buffers, kept between frames so a steady frame allocates nothing.
  std::vector<Node> nodes_;
  std::vector<UiElement*> elements_;
  std::vector<Rect> clips_;
  UiDrawList list_;
  int64_t builtFrame_ = -1;
  bool stale_ = true;  // nodes may point at freed objects or miss new ones

  std::array<Pointer, kMaxPointers> pointers_{};
};

}  // namespace vt
