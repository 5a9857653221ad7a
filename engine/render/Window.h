// The desktop window with its OpenGL 3.3 core context (SDL2 + libepoxy). Owned by the app, which
// also owns the event pump and hands each event to HandleEvent.
#pragma once

#include <string>

struct SDL_Window;
union SDL_Event;

namespace vt {

struct WindowOptions {
  std::string title = "Voltrush";
  int width = 1280, height = 720;  // requested size in screen units
  bool fullscreen = false;
  bool vsync = true;
  bool resizable = true;
  bool hidden = false;  // for tests and off-screen work
  // Without a display SDL can still give an off-screen context; Open takes it only when this is set
  // (or SDL_VIDEODRIVER names that driver), since otherwise nobody would see the game.
  bool allowOffscreen = false;
};

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // False, with error(), when there is no display or no OpenGL 3.3 core context.
  bool Open(const WindowOptions& options = {});
  bool offscreen() const { return offscreen_; }
  void Close();
  bool isOpen() const { return window_ != nullptr; }
  const std::string& error() const { return error_; }

  // Size of the drawable area in pixels (differs from screen units on high-density displays).
  int width() const { return width_; }
  int height() const { return height_; }
  // True once per change of size, so the app can tell the renderer.
  bool TakeResized();

  // Desktop-sized borderless fullscreen, or back to the windowed size.
  void SetFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  void SetVsync(bool on);
  bool vsync() const { return vsync_; }

  // Resize and close of this window; true when the event was about this window.
  bool HandleEvent(const SDL_Event& e);
  bool closeRequested() const { return closeRequested_; }

  void Swap();
  SDL_Window* handle() const { return window_; }

 private:
  void RefreshSize();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool videoInit_ = false;
  bool fullscreen_ = false;
  bool offscreen_ = false;
  bool vsync_ = true;
  bool resized_ = false;
  bool closeRequested_ = false;
  int width_ = 0, height_ = 0;
  std::string error_;
};

}  // namespace vt
