// Manual look at the renderer: a railway field of a few thousand boxes with sky, fog and bend,
// flown through for N frames; prints the frame rate and draw calls and saves a screenshot.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/render/WorldBend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using namespace vt;

namespace {

// Builders start a piece at each z below this, so the last one may reach past it. The camera stays
// below z 150 and fog is full 150 further on, so nothing beyond about 300 shows clearly and the
// end of the track stays out of sight.
constexpr float kLength = 360;  // metres of track laid out

// Fixed start value, so each run lays out the same scene. All builders draw from this one
// sequence: an extra Rand01 call in BuildTrains changes the whole town built after it.
uint32_t g_seed = 12345;
// Unsigned overflow wraps by definition. Dropping the low 8 bits leaves 24, which a float holds
// exactly, so the result runs from 0 up to but not including 1.
float Rand01() {
  g_seed = g_seed * 1664525u + 1013904223u;
  return float(g_seed >> 8) / float(1u << 24);
}

// Takes 0xRRGGBB and ignores the top byte; alpha is 1. 0xff8c2a gives 1, 140/255 = 0.55 and 42/255
// = 0.16.
Color Hex(uint32_t rgb) {
  return {float((rgb >> 16) & 255) / 255.0f, float((rgb >> 8) & 255) / 255.0f, float(rgb & 255) / 255.0f, 1};
}

// The mesh name also names the object. With a parent, position, scale and angles are relative to
// it, so moving a car or the runner carries its pieces along.
GameObject* Piece(World& w, const char* mesh, Vec3 pos, Vec3 scale, Color c, GameObject* parent = nullptr,
                  Vec3 euler = {}) {
  GameObject* o = w.CreateObject(mesh, parent);
  o->transform().setLocalPosition(pos);
  o->transform().setLocalScale(scale);
  o->transform().setLocalEulerAngles(euler);
  auto* r = o->AddComponent<MeshRenderer>();
  r->mesh = mesh;
  r->color = c;
  return o;
}

void BuildTrack(World& w) {
  const float lanes[3] = {-2.5f, 0, 2.5f};
  // Gravel bed, pavements and grass, in strips short enough for the bend to curve them.
  for (float z = 0; z < kLength; z += 40) {
    // Pieces are placed by their centre, hence z + 20 for a strip 40 long. Across, the bed ends at
    // 4.5, the pavement covers 4.5 to 6 and the grass starts at 5.5, tucked under the pavement so
    // no gap shows.
    Piece(w, "plane", {0, -0.05f, z + 20}, {9, 1, 40}, Hex(0x8c8178));
    for (int side : {-1, 1}) {
      Piece(w, "box", {side * 5.25f, 0.1f, z + 20}, {1.5f, 0.3f, 40}, Hex(0xb9b4ad));
      Piece(w, "plane", {side * 36.0f, -0.02f, z + 20}, {61, 1, 40}, Hex(0x6fbf5e));
    }
  }
  for (float x : lanes) {
    for (float z = 0; z < kLength; z += 1.2f)
      Piece(w, "box", {x, 0.05f, z}, {2.0f, 0.12f, 0.35f}, Hex(0x8a5a3c));
    // Rails are 12 long and laid end to end. Their underside is 0.2 - 0.09 = 0.11, exactly the top
    // of the sleepers.
    for (float z = 0; z < kLength; z += 12)
      for (float r : {-0.6f, 0.6f}) Piece(w, "box", {x + r, 0.2f, z + 6}, {0.12f, 0.18f, 12}, Hex(0xc9ccd3));
  }
}

void BuildTrains(World& w) {
  const uint32_t liveries[4][2] = {
      {0xe8453c, 0xf4f1e8}, {0x2f7fd8, 0xffd23f}, {0x3cb371, 0xffffff}, {0xff8c2a, 0x3a3a48}};
  // The middle lane is the runner's and stays clear.
  for (int t = 0; t < 9; ++t) {
    float x = t % 2 ? 2.5f : -2.5f;
    // Trains in one lane are two steps, 72, apart; the random shift takes off less than 10, and
    // three cars need only 28, so they can't overlap. The last train ends before 352, inside the
    // track.
    float z = 30 + float(t) * 36 + Rand01() * 10;
    const auto& l = liveries[t % 4];
    int cars = 1 + t % 3;
    for (int c = 0; c < cars; ++c) {
      GameObject* car = w.CreateObject("car");
      // Bodies are 9 long, so a spacing of 9.5 leaves half a metre between cars.
      car->transform().setPosition({x, 0, z + float(c) * 9.5f});
      Piece(w, "bevelbox", {0, 1.75f, 0}, {2.2f, 2.9f, 9}, Hex(l[0]), car);
      // Slightly wider than the body, so the stripe stands out from its sides instead of
      // flickering in the same plane.
      Piece(w, "box", {0, 1.35f, 0}, {2.25f, 0.35f, 8.8f}, Hex(l[1]), car);
      // Five windows a side, from -3.2 to 3.2. The limit is 3.3 because repeated float additions
      // may land just above 3.2 and lose the last one.
      for (float wz = -3.2f; wz <= 3.3f; wz += 1.6f)
        for (float s : {-1.0f, 1.0f})
          Piece(w, "box", {s * 1.1f, 2.35f, wz}, {0.06f, 0.8f, 1.1f}, Hex(0x263445), car);
      Piece(w, "box", {0, 2.3f, -4.52f}, {1.6f, 0.9f, 0.06f}, Hex(0x263445), car);
      // The cylinder's axis is upright, so a quarter turn about z lays it across the track as a
      // wheel.
      for (float wz : {-3.0f, 3.0f})
        for (float s : {-0.8f, 0.8f})
          Piece(w, "cylinder", {s, 0.35f, wz}, {0.6f, 0.12f, 0.6f}, Hex(0x2b2b30), car, {0, 0, 90});
    }
  }
}

void BuildTown(World& w) {
  const uint32_t walls[] = {0xf2c36b, 0xe77f67, 0x88c0d0, 0xf5f0e1, 0xb48ead, 0xa3be8c, 0xd08770};
  for (int side : {-1, 1})
    for (float z = 0; z < kLength; z += 9 + Rand01() * 4) {
      // Half the width is part of x, so the wall facing the track stands 11 to 14 from the centre
      // however wide the house is. The declarations run left to right, which keeps the random
      // sequence fixed.
      float h = 5 + Rand01() * 12, wdt = 5 + Rand01() * 3, x = side * (11 + Rand01() * 3 + wdt / 2);
      // The 7 must match the number of colours in walls.
      Color wall = Hex(walls[int(Rand01() * 7) % 7]);
      GameObject* b = w.CreateObject("building");
      b->transform().setPosition({x, 0, z});
      Piece(w, "box", {0, h / 2, 0}, {wdt, h, 7}, wall, b);
      Piece(w, "wedge", {0, h + 1, 0}, {wdt + 0.4f, 2, 7.4f}, Hex(0x9c4b3c), b,
            {0, side > 0 ? -90.0f : 90.0f, 0});
      // Rows stop a metre below the top: a house 12 high gets them at 2, 4.6, 7.2 and 9.8, the
      // lowest house just one.
      for (float fy = 2; fy < h - 1; fy += 2.6f)
        for (float fz = -2.2f; fz <= 2.3f; fz += 2.2f) {
          // -side picks the wall towards the track, and the extra 0.02 brings the pane out in
          // front of it.
          auto* win =
              Piece(w, "box", {-side * (wdt / 2 + 0.02f), fy, fz}, {0.05f, 1.2f, 1.1f}, Hex(0x3b5a78), b);
          // About a quarter of the windows glow. Each window uses up a random number, so changing
          // the rows or columns reshuffles everything built later.
          if (Rand01() < 0.25f) win->GetComponent<MeshRenderer>()->emissive = Hex(0x6a5520);
        }
    }
  // Side goes by i % 2 and kind by i % 3, so conifers, round trees and lamp posts each appear on
  // both sides. They stand 6.5 to 9 out, between pavement and houses.
  for (int i = 0; i < 160; ++i) {
    float side = i % 2 ? 1.0f : -1.0f;
    Vec3 p{side * (6.5f + Rand01() * 2.5f), 0, Rand01() * kLength};
    if (i % 3 == 0) {
      Piece(w, "cylinder", p + Vec3{0, 1, 0}, {0.35f, 2, 0.35f}, Hex(0x7a5230));
      Piece(w, "cone", p + Vec3{0, 3.2f, 0}, {2.2f, 3.2f, 2.2f}, Hex(0x2f9e55));
    } else if (i % 3 == 1) {
      Piece(w, "cylinder", p + Vec3{0, 1, 0}, {0.3f, 2, 0.3f}, Hex(0x7a5230));
      Piece(w, "sphere", p + Vec3{0, 2.8f, 0}, {2.2f, 2, 2.2f}, Hex(0x4fbf5a));
    } else {
      Piece(w, "cylinder", p + Vec3{0, 2.5f, 0}, {0.15f, 5, 0.15f}, Hex(0x6d6f78));
      Piece(w, "box", p + Vec3{-side * 1.4f, 5, 0}, {3, 0.12f, 0.12f}, Hex(0x6d6f78));
    }
  }
  // Rows of coins over the middle lane, glowing a little, and rings to jump through.
  for (float z = 12; z < kLength; z += (int(z) % 40 < 20) ? 2.5f : 10.0f) {
    // Turned about x, the flat disc stands on edge and faces the camera.
    auto* c = Piece(w, "cylinder", {0, 1.0f, z}, {0.7f, 0.08f, 0.7f}, Hex(0xffc928), nullptr, {90, 0, 0});
    c->GetComponent<MeshRenderer>()->emissive = Hex(0x4a3300);
  }
  for (float z = 70; z < kLength; z += 60)
    Piece(w, "torus", {0, 2.2f, z}, {3.2f, 3.2f, 3.2f}, Hex(0x9b59d0), nullptr, {90, 0, 0});
  // A few barriers.
  for (float z = 20; z < kLength; z += 45) {
    Piece(w, "box", {0, 0.9f, z}, {2.2f, 0.35f, 0.2f}, Hex(0xf04a3a));
    Piece(w, "box", {0, 0.5f, z}, {2.2f, 0.3f, 0.2f}, Hex(0xfafafa));
    for (float s : {-1.0f, 1.0f}) Piece(w, "box", {s, 0.5f, z}, {0.15f, 1, 0.15f}, Hex(0x555555));
  }
}

// The parts are placed relative to the feet at the object's origin, so the main loop moves only
// the returned object.
GameObject* BuildRunner(World& w) {
  GameObject* runner = w.CreateObject("runner");
  Piece(w, "capsule", {0, 0.95f, 0}, {0.55f, 0.42f, 0.4f}, Hex(0x3f6fd8), runner);
  Piece(w, "sphere", {0, 1.75f, 0}, {0.42f, 0.42f, 0.42f}, Hex(0xf1c27d), runner);
  Piece(w, "box", {0, 1.95f, 0.05f}, {0.46f, 0.14f, 0.5f}, Hex(0xe8453c), runner);
  for (float s : {-1.0f, 1.0f})
    Piece(w, "capsule", {s * 0.15f, 0.35f, 0}, {0.18f, 0.35f, 0.18f}, Hex(0x2b2d42), runner);
  auto* shadow = runner->AddComponent<BlobShadow>();
  shadow->size = 1.1f;
  shadow->offsetY = 0.02f;
  // Must follow the sleepers in BuildTrack: centre 0.05 plus half of 0.12 is 0.11. offsetY then
  // lifts the disc to 0.13, clear of their surface.
  shadow->SetGroundHeight(0.11f);  // the sleepers' tops; the game asks a downward ray
  return runner;
}

// A small score panel, to show the 2D layer over the scene.
class Hud : public Overlay {
 public:
  void Draw2D(Renderer& r) override {
    Quad2D panel;
    panel.rect = {16, 16, 220, 56};
    panel.color = {0.05f, 0.08f, 0.15f, 0.55f};
    // The panel goes first so that the squares blend over it.
    r.DrawQuad(panel);
    for (int i = 0; i < 5; ++i) {
      Quad2D q;
      // Squares 28 high starting at 30 are centred on 44, the middle of the panel (16 + 56 / 2).
      q.rect = {28 + float(i) * 40, 30, 28, 28};
      q.color = i == 0 ? Hex(0xffc928) : Color{1, 1, 1, 0.9f};
      q.rotation = i == 0 ? 45 : 0;
      r.DrawQuad(q);
    }
  }
};

}  // namespace

// Returns 2 for an unknown flag and 1 if the window or the renderer can't start. A screenshot that
// can't be saved is only reported.
int main(int argc, char** argv) {
  int frames = 300, width = 1280, height = 720, samples = 0;
  bool bend = true, vsync = false;
  std::string shot = "render_demo.png";
  for (int i = 1; i < argc; ++i) {
    // Steps i past the value, so the loop doesn't take it for a flag. With no value left it yields
    // "": numbers become 0, and an empty screenshot name means none is saved.
    auto next = [&] { return i + 1 < argc ? argv[++i] : ""; };
    if (!std::strcmp(argv[i], "--frames"))
      frames = std::atoi(next());
    else if (!std::strcmp(argv[i], "--width"))
      width = std::atoi(next());
    else if (!std::strcmp(argv[i], "--height"))
      height = std::atoi(next());
    else if (!std::strcmp(argv[i], "--samples"))
      samples = std::atoi(next());
    else if (!std::strcmp(argv[i], "--screenshot"))
      shot = next();
    else if (!std::strcmp(argv[i], "--no-bend"))
      bend = false;
    else if (!std::strcmp(argv[i], "--vsync"))
      vsync = true;
    else {
      std::printf(
          "usage: render_demo [--frames N] [--width W] [--height H] [--samples N] [--screenshot FILE] "
          "[--no-bend] [--vsync]\n");
      return 2;
    }
  }
  Window window;
  WindowOptions wo;
  wo.title = "render demo";
  wo.width = width;
  wo.height = height;
  wo.vsync = vsync;
  if (!window.Open(wo)) {
    std::fprintf(stderr, "render_demo: %s\n", window.error().c_str());
    return 1;
  }
  // Declared after the window, so it is destroyed first, while the window still exists.
  GlRenderer gl(GlRenderer::Options{samples});
  gl.SetViewport(window.width(), window.height());
  if (!gl.Init()) {
    std::fprintf(stderr, "render_demo: %s\n", gl.lastError().c_str());
    return 1;
  }
  {
    // The inner block ends the render system, then the world, before the renderer they draw with
    // goes away.
    World world;
    RenderSystem rs(world, gl);
    RenderSettings& s = rs.settings();
    s.sky.mode = RenderSettings::SkyMode::Dome;
    s.sky.top = Hex(0x3d7fe0);
    s.sky.horizon = Hex(0xbfe0f7);
    s.fog = {true, Hex(0xcfe6f5), 60, 150};
    s.ambient = Hex(0x6b7588);

    GameObject* sun = world.CreateObject("sun");
    // Pitch 90 would shine straight down; 50 slants the light, and the yaw turns it sideways.
    sun->transform().setEulerAngles({50, -30, 0});
    sun->AddComponent<Light>()->intensity = 0.95f;
    if (bend) {
      auto* b = world.CreateObject("curve")->AddComponent<WorldBend>();
      // The shift grows with the square of the distance ahead: bias aside, a point 100 ahead moves
      // 12 to the left and, by bendY, 16 down.
      b->bendX = -0.0012f;
      b->bendY = -0.0016f;
      b->biasX = 10;
      b->biasY = 5;
    }
    BuildTrack(world);
    BuildTrains(world);
    BuildTown(world);
    GameObject* runner = BuildRunner(world);
    GameObject* cam = world.CreateObject("Main Camera");
    // A tagged camera wins over untagged ones, so this stays the main one if another is added.
    cam->setTag("MainCamera");
    cam->AddComponent<Camera>()->fieldOfView = 60;
    Hud hud;
    rs.AddOverlay(&hud);

    std::printf("objects: %zu, renderers: %d, device: %s\n", world.objectCount(), rs.rendererCount(),
                gl.deviceName().c_str());
    // Started after the scene is built, so setup doesn't count towards the frame rate.
    auto start = std::chrono::steady_clock::now();
    RenderStats worst;
    for (int f = 0; f < frames && !window.closeRequested(); ++f) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        window.HandleEvent(e);
        // Lowering the limit ends the loop after this pass, which is still stepped and shown.
        if (e.type == SDL_QUIT) frames = f;
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) window.SetFullscreen(!window.fullscreen());
      }
      if (window.TakeResized()) gl.SetViewport(window.width(), window.height());
      // Movement goes by frame number, not by clock, so a given frame shows the same view on a
      // fast or slow machine. It wraps after 600 frames; the default run ends at 299 * 0.25 =
      // 74.75.
      float z = std::fmod(float(f) * 0.25f, 150.0f);
      runner->transform().setPosition({0, 0, z + 6});
      cam->transform().setPosition({0, 3.6f, z});
      cam->transform().setEulerAngles({14, 0, 0});
      // The render system draws during this step. Viewport, runner and camera must be set before
      // it, and the stats read after it.
      world.Step(1.0f / 60);
      if (rs.stats().drawCalls > worst.drawCalls) worst = rs.stats();
      window.Swap();
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A reference to the system's own stats, so these are the last frame's figures; worst is a
    // copy kept from the busiest one.
    const RenderStats& st = rs.stats();
    std::printf("%d frames at %dx%d in %.2f s: %.1f fps\n", frames, window.width(), window.height(), secs,
                frames / secs);
    std::printf("last frame: %d draw calls (%d batches), %d instances, %lld triangles, %d culled, %d quads\n",
                st.drawCalls, st.batches, st.instances, (long long)st.triangles, st.culled, st.quads);
    std::printf("most draw calls in a frame: %d\n", worst.drawCalls);
    if (!shot.empty()) {
      if (gl.SaveScreenshot(shot)) {
        std::printf("screenshot: %s\n", shot.c_str());
      } else {
        std::fprintf(stderr, "render_demo: %s\n", gl.lastError().c_str());
      }
    }
  }
  return 0;
}
