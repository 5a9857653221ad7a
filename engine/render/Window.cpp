/*
 * Opens one SDL window with an OpenGL context and tracks its drawable size, fullscreen state and
 * close requests. Open starts by calling Close, so it can be called again on a live window, and
 * each failing step stores its reason in error_ before undoing the earlier steps. Events then flow
 * through HandleEvent, which updates flags that the owner polls with closeRequested and
 * TakeResized. Swap presents the frame.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <cstring>

namespace vt {

Window::~Window() { Close(); }

bool Window::Open(const WindowOptions& o) {
  Close();
  error_.clear();
  closeRequested_ = false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = std::string("no display: ") + SDL_GetError();
    return false;
  }
  // Set only after SDL accepted the init, so Close quits the subsystem once for each successful
  // start.
  videoInit_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  offscreen_ = driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"));
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // SDL_VIDEODRIVER may hold a list, hence the substring search: "x11,offscreen" counts as asking
  // for "offscreen".
  if (offscreen_ && !o.allowOffscreen && !(asked && std::strstr(asked, driver))) {
    error_ = "no display (DISPLAY or WAYLAND_DISPLAY); SDL_VIDEODRIVER=offscreen draws without one";
    Close();
    return false;
  }
  // SDL reads these attributes while creating the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // A depth buffer, so the renderer can draw the scene straight into the window when no one will
  // read the frame back.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int w = o.width > 0 ? o.width : 1280, h = o.height > 0 ? o.height : 720;
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window_) {
    error_ = std::string("cannot open a window: ") + SDL_GetError();
    Close();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error_ = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    Close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  fullscreen_ = o.fullscreen;
  SetVsync(o.vsync);
  RefreshSize();
  // Close zeroed the size, so RefreshSize has just raised this flag; clearing it keeps the opening
  // size from being reported as a change.
  resized_ = false;
  return true;
}

// Tears down in reverse order of creation, since the context depends on the window and the window
// on the video subsystem. Cleared handles make repeated calls harmless, and error_ survives for
// the caller of a failed Open.
void Window::Close() {
  if (context_) {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
  }
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (videoInit_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoInit_ = false;
  }
  width_ = height_ = 0;
}

void Window::RefreshSize() {
  if (!window_) return;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  // One resize can send several events; comparing sizes raises the flag only when the pixels
  // really changed.
  if (w != width_ || h != height_) {
    width_ = w;
    height_ = h;
    resized_ = true;
  }
}

bool Window::TakeResized() {
  bool r = resized_;
  resized_ = false;
  return r;
}

void Window::SetFullscreen(bool on) {
  if (!window_) return;
  // fullscreen_ follows only a successful switch (SDL returns 0), so it keeps the old mode on
  // failure.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
  RefreshSize();
}

void Window::SetVsync(bool on) {
  // Holds the requested setting, even without a context or when the driver refuses it.
  vsync_ = on;
  if (!context_) return;
  // Adaptive sync first (a late frame tears instead of waiting a whole refresh), then plain.
  if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
  SDL_GL_SetSwapInterval(on ? 1 : 0);
}

bool Window::HandleEvent(const SDL_Event& e) {
  if (!window_ || e.type != SDL_WINDOWEVENT || e.window.windowID != SDL_GetWindowID(window_)) return false;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      RefreshSize();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      closeRequested_ = true;
      break;
    default:
      break;
  }
  return true;
}

void Window::Swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace vt
