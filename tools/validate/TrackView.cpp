// voltrush-trackview: plays the track alone in a window for a look at the content: a scene, some
// frames at speed, then a screenshot. For content work; the game itself is the voltrush program.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/content/PrefabLibrary.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/GameSession.h"
#include "game/track/TerrainController.h"
#include "game/track/TrackLoading.h"
#include "game/track/TrackSetup.h"

using namespace vt;

// Parses the options, opens the window and the renderer, then builds a world holding a sun, a
// camera, a capsule and the track. The world is stepped unseen until the session's status turns to
// play, and only then do the counted frames run with events and buffer swaps. The session's
// modules carry the chosen scene in and that status back out. Exit codes are 2 for bad arguments
// and 1 when the window or renderer fails.
int main(int argc, char** argv) {
  int frames = 240, scene = 0, width = 480, height = 800;
  float camY = 5.5f, camZ = -9.5f, camPitch = 14;
  std::string shot, dir = VT_CONTENT_DIR;
  for (int i = 1; i < argc; ++i) {
    // Steps i onto the value so the loop skips it. A flag at the end of the line gets an empty
    // string, which atoi and atof read as 0.
    auto next = [&] { return i + 1 < argc ? argv[++i] : ""; };
    if (!std::strcmp(argv[i], "--frames")) {
      frames = std::atoi(next());
    } else if (!std::strcmp(argv[i], "--scene")) {
      scene = std::atoi(next());
    } else if (!std::strcmp(argv[i], "--screenshot")) {
      shot = next();
    } else if (!std::strcmp(argv[i], "--content")) {
      dir = next();
    } else if (!std::strcmp(argv[i], "--camera")) {
      camY = float(std::atof(next()));
      camZ = float(std::atof(next()));
      camPitch = float(std::atof(next()));
    } else if (!std::strcmp(argv[i], "--size")) {
      width = std::atoi(next());
      height = std::atoi(next());
    } else {
      std::printf(
          "usage: voltrush-trackview [--scene N] [--frames N] [--screenshot FILE] [--size W H] [--camera Y Z "
          "PITCH] [--content DIR]\n");
      return 2;
    }
  }
  Window window;
  WindowOptions wo;
  wo.title = "track view";
  wo.width = width;
  wo.height = height;
  if (!window.Open(wo)) {
    std::fprintf(stderr, "voltrush-trackview: %s\n", window.error().c_str());
    return 1;
  }
  GlRenderer gl(GlRenderer::Options{4});
  gl.SetViewport(window.width(), window.height());
  if (!gl.Init()) {
    std::fprintf(stderr, "voltrush-trackview: %s\n", gl.lastError().c_str());
    return 1;
  }
  {
    // This block ends before gl and window do, so the world and render system are destroyed while
    // both still exist.
    GameSession session;
    Modules& m = session.modules;
    m.gameGuide = "NO";
    m.indexTypeTerrain = scene;
    // The fixed seed gives each run the same random sequence, which keeps screenshots comparable.
    Random random(1);
    World world;
    session.AttachTo(world);
    world.services().Set<Random>(&random);
    RenderSystem rs(world, gl);
    GameObject* sun = world.CreateObject("Sun");
    sun->transform().setEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
    GameObject* cam = world.CreateObject("MainCamera");
    cam->setTag("MainCamera");
    cam->AddComponent<Camera>()->fieldOfView = 60;
    cam->transform().setPosition({0, camY, camZ});
    cam->transform().setEulerAngles({camPitch, 0, 0});
    // A stand-in for the runner, for scale.
    GameObject* runner = world.CreateObject("Runner");
    runner->transform().setPosition({0, 1, 0});
    auto* body = runner->AddComponent<MeshRenderer>();
    body->mesh = "capsule";
    body->color = {0.95f, 0.45f, 0.2f, 1};
    runner->transform().setLocalScale({0.8f, 0.9f, 0.8f});

    PrefabLibrary prefabs(world);
    TrackBuild track = TrackSetup::BuildTrack(world, prefabs, dir, cam);
    // Content errors are printed but don't stop the run, so whatever did load can still be viewed.
    for (const ContentError& e : track.errors) std::fprintf(stderr, "%s\n", e.Line().c_str());
    int f = 0;
    // The cap ends the wait if play never comes: 100000 steps are about 1667 simulated seconds.
    for (; f < 100000 && m.statusGame != StatusGame::play; ++f) world.Step(1.0f / 60);
    std::printf("loaded in %d frames; scene %d\n", f, track.controller->indexScenesNow);
    // Each step is a fixed 1/60 s, so the default 240 frames cover 4 seconds of track time at any
    // display rate. Closing the window early still leads to the statistics and screenshot.
    for (int i = 0; i < frames && !window.closeRequested(); ++i) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) window.HandleEvent(e);
      world.Step(1.0f / 60);
      window.Swap();
    }
    const RenderStats& st = rs.stats();
    std::printf("%d draw calls, %d instances, %d culled\n", st.drawCalls, st.instances, st.culled);
    // A failed save is reported on stderr but leaves the exit code at 0.
    if (!shot.empty() && !gl.SaveScreenshot(shot)) std::fprintf(stderr, "%s\n", gl.lastError().c_str());
  }
  return 0;
}
