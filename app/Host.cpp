#include "app/Host.h"

#include <SDL.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/DemoScene.h"
#include "engine/app/Dump.h"
#include "engine/app/Replay.h"
#include "engine/app/ScriptedInput.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/input/InputQueue.h"
#include "engine/input/SdlInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AdCard.h"
#include "engine/platform/Adverts.h"
#include "engine/platform/ControllerHaptics.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Device.h"
#include "engine/platform/Excerpt.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Random.h"
#include "engine/platform/ScriptedAdProvider.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/scene/World.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameSession.h"
#include "game/setup/GameSetup.h"
#include "server/GameServer.h"
#include "server/PlayerKey.h"

namespace vt {

namespace {
constexpr float kHeadlessFrame = 1.0f / 60.0f;
// A windowed frame longer than this is a stall (a drag of the window, a breakpoint), not play.
constexpr float kLongestFrame = 0.1f;
// Headless runs must not read the wall clock or the environment: these stand in.
constexpr const char* kHeadlessDate = "2026-01-01T12:00:00";
constexpr uint64_t kHeadlessSeed = 1;
// A "--frames LABEL+N" whose moment never comes (no run starts) stops here instead of running on.
constexpr long kLongestWaitForMoment = 36000;

// What the World runs with besides its systems; declared before the World, so they outlive it.
struct Platform {
  std::filesystem::path dataDir;
  Preferences prefs;
  Device device;
  Random random;
  Dump dump;
  InputQueue input;
  ScriptedInput script;
  SoundLibrary sounds;

  uint64_t seed = 0;                // the generator's seed, given or drawn
  std::filesystem::path replayDir;  // the folder a replay plays in, removed after

  void JoinWorld(World& world) {
    Services& s = world.services();
    s.Set<Preferences>(&prefs);
    s.Set<Device>(&device);
    s.Set<Random>(&random);
    s.Set<Dump>(&dump);
    s.Set<InputQueue>(&input);
    s.Set<FrameMoments>(&script);
    s.Set<SoundLibrary>(&sounds);
  }
};

// A replay plays in a folder of its own, made for it and removed after, holding the store its run
// started from: the player's own progress is neither read nor touched.
std::filesystem::path ReplayFolder(const Replay& replay, std::string& err) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "voltrush-replay-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) {
    err = "cannot make a folder to play the replay in";
    return {};
  }
  Preferences store;
  store.Open(std::filesystem::path(tmpl) / Preferences::kFileName);
  for (const ReplayStoreEntry& e : replay.store) {
    if (e.isInt)
      store.SetInt(e.key, e.number);
    else
      store.SetString(e.key, e.text);
  }
  if (!store.Flush()) {
    err = "cannot write the replay's stored progress";
    return {};
  }
  return tmpl;
}

bool SetUpPlatform(const Options& opt, Platform& p) {
  std::string err;
  std::filesystem::path dir =
      opt.replay ? ReplayFolder(*opt.replay, err) : DataDir::Create(opt.dataDir, &err);
  if (dir.empty()) {
    std::fprintf(stderr, "voltrush: %s\n", err.c_str());
    return false;
  }
  if (opt.replay) p.replayDir = dir;
  p.dataDir = dir;
  // A store that cannot open leaves the game running on defaults; nothing is lost on disk.
  p.prefs.Open(dir / Preferences::kFileName);
  uint64_t seed = opt.seed ? *opt.seed : kHeadlessSeed;
  if (!opt.seed && !opt.headless) {
    // A windowed game without --seed gets a fresh track each launch.
    seed = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
  }
  p.seed = seed;
  p.random.Seed(seed);
  Device& dev = p.device;
  dev.Open(dir, opt.headless || opt.replay ? std::optional<uint64_t>(seed) : std::nullopt);
  if (opt.replay) {
    dev.PinLanguage(opt.replay->language);  // an unknown language stays unknown
  } else if (!opt.lang.empty()) {
    dev.PinLanguage(opt.lang);
  } else if (opt.headless) {
    dev.PinLanguage("en");
  }
  if (!opt.date.empty()) {
    dev.PinDate(opt.date);
  } else if (opt.headless) {
    dev.PinDate(kHeadlessDate);
  }
  return true;
}

// The game server in use: --server, else the stored "ServerAddress" setting, else the game's own
// service started here on a free loopback port over a SQLite file in the data dir. Its clock is the
// device's while that is pinned, so a headless run's week and day follow its flags.
struct OnlineServer {
  std::atomic<int64_t> pinnedNow{0};
  std::unique_ptr<server::GameServer> local;
  std::string address, label;

  void Start(const Options& opt, Platform& p, const std::string& contentDir) {
    address = opt.server;
    if (address.empty()) address = p.prefs.GetString("ServerAddress");
    if (!address.empty() && !address.starts_with("http://") && !address.starts_with("https://")) {
      std::fprintf(stderr,
                   "voltrush: the ServerAddress setting is not an http address; using the game's own\n");
      address.clear();
    }
    if (!address.empty()) {
      label = address;
      return;
    }
    try {
      server::ServerConfig config;
      const std::filesystem::path db = p.dataDir / "online-server.db";
      config.database = "sqlite:" + db.string();
      config.hashSecret = server::PlayerKey::LoadSecret(db.string() + ".key", true);
      config.tablesDir = std::filesystem::path(contentDir) / "online";
      config.threads = 1;
      if (p.device.datePinned()) {
        Tick(p.device);
        config.clock = [this] { return pinnedNow.load(std::memory_order_relaxed); };
      }
      local = std::make_unique<server::GameServer>(std::move(config));
      int port = local->Bind("127.0.0.1", 0);
      if (port < 0) throw std::runtime_error("no loopback port to listen on");
      local->Start();
      address = "http://127.0.0.1:" + std::to_string(port) + "/";
      // The port differs run to run; the dump names the kind of server instead.
      label = "in-process";
    } catch (const std::exception& e) {
      std::fprintf(stderr, "voltrush: the game's own server cannot start (%s); playing offline\n", e.what());
      local.reset();
      address.clear();
      label.clear();
    }
  }
  // The pinned device clock, read as UTC.
  void Tick(const Device& device) {
    if (device.datePinned()) pinnedNow.store(device.Now().civilSeconds(), std::memory_order_relaxed);
  }
};

std::string ExeDir() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : p.parent_path().string();
}
}  // namespace

void RegisterGameFrameLabels() { RegisterGameLabels(); }

// A recorded run reads a pinned clock and language, so that its replay reads the same ones.
bool StartRecording(const Options& opt, Platform& p, const std::string& contentDir, ReplayWriter& writer) {
  Device& dev = p.device;
  if (!dev.datePinned()) dev.PinDate(dev.Now());
  if (opt.lang.empty() && !opt.headless) dev.PinLanguage(dev.languageTag());
  Replay header;
  header.contentVersion = ContentFingerprint(contentDir);
  header.seed = p.seed;
  header.date = dev.Now().ToString();
  header.language = dev.languageTag();
  header.tutorial = opt.tutorial;
  header.play = opt.play;
  header.ads = !opt.ads.empty() ? opt.ads : opt.headless ? "nofill" : "card";
  for (Preferences::Entry& e : p.prefs.Entries())
    header.store.push_back({std::move(e.key), e.isInt, e.number, std::move(e.text)});
  std::string err;
  if (!writer.Open(opt.recordPath, header, err)) {
    std::fprintf(stderr, "voltrush: --record %s: %s\n", Excerpt(opt.recordPath, 80).c_str(), err.c_str());
    return false;
  }
  return true;
}

int RunGame(const Options& opt) {
  Platform platform;
  if (!SetUpPlatform(opt, platform)) return 1;
  // The replay's folder goes when the game is done with it, however the run ends.
  struct RemoveAfter {
    Platform& p;
    ~RemoveAfter() {
      if (p.replayDir.empty()) return;
      p.prefs.Close();
      std::error_code ec;
      std::filesystem::remove_all(p.replayDir, ec);
    }
  } removeAfter{platform};
  const Replay* replay = opt.replay.get();

  SoundLibrary& sounds = platform.sounds;
  sounds.LoadFolder(SoundLibrary::LocateSoundsDirectory(ExeDir()));

  // Sound outlives the World; drawing and physics go before it (declared after it).
  std::unique_ptr<AudioBackend> audioBackend;
  if (!opt.headless) {
    auto sdl = std::make_unique<SdlAudioBackend>();
    std::string err;
    if (sdl->Open(&err)) {
      audioBackend = std::move(sdl);
    } else {
      std::fprintf(stderr, "voltrush: no sound (%s)\n", err.c_str());
    }
  }
  AudioService audio(std::move(audioBackend));

  Window window;
  if (!opt.headless) {
    WindowOptions wo;
    if (opt.windowWidth > 0) {
      wo.width = opt.windowWidth;
      wo.height = opt.windowHeight;
    }
    wo.fullscreen = opt.fullscreen;
    if (!window.Open(wo)) {
      std::fprintf(stderr, "voltrush: cannot open a window: %s (try --headless)\n", window.error().c_str());
      return 1;
    }
  }

  const std::string contentDir = opt.contentDir.empty() ? std::string(VT_CONTENT_DIR) : opt.contentDir;
  // The network outlives the World too: the online client's transfers end as it goes.
  OnlineServer online;
  if (!opt.demo) online.Start(opt, platform, contentDir);
  HttpClient http;

  // The game's state outlives the World: components still reach it while the World tears down.
  GameSession session;
  ControllerHaptics haptics;
  World world;
  platform.JoinWorld(world);
  world.services().Set<HttpClient>(&http);
  // Headless cues are felt nowhere: the World runs without haptics.
  if (!opt.headless) world.services().Set<Haptics>(&haptics);
  world.services().Set<AudioService>(&audio);
  session.AttachTo(world);
  world.AddSystem(&audio);
  std::unique_ptr<Renderer> renderer;
  if (opt.headless) {
    renderer = std::make_unique<NullRenderer>();
  } else {
    auto gl = std::make_unique<GlRenderer>();
    // Only a screenshot reads the frame back; without one the window is drawn into directly.
    gl->SetKeepFrame(!opt.screenshotPath.empty());
    renderer = std::move(gl);
  }
  if (!renderer->Init()) {
    std::fprintf(stderr, "voltrush: cannot start drawing: %s\n", renderer->lastError().c_str());
    return 1;
  }
  renderer->SetViewport(opt.headless ? 480 : window.width(), opt.headless ? 800 : window.height());
  PhysicsWorld physics(world);
  RenderSystem drawing(world, *renderer);
  drawing.drawScene = !opt.headless;
  drawing.drawOverlays = !opt.headless;

  InputQueue& input = platform.input;
  input.SetScreenSize(opt.headless ? 480 : window.width(), opt.headless ? 800 : window.height());
  std::unique_ptr<SdlInput> sdlInput;
  if (!opt.headless) sdlInput = std::make_unique<SdlInput>();
  ScriptedInput& script = platform.script;
  script.Load(opt.input);

  FontLibrary fonts;
  // Found while the game loads; the first text to lay out waits for them.
  fonts.LoadLanguageFontsInBackground();
  UiSystem ui(world);
  ui.AttachTo(drawing);
  ui.SetFonts(&fonts);
  ui.SetContentDir(contentDir);
  // The recording starts before the game reads the store, the clock or the language.
  ReplayWriter recorder;
  if (!opt.recordPath.empty() && !StartRecording(opt, platform, contentDir, recorder)) return 1;
  // Button clicks are game sounds: the game-sounds switch silences them with the rest.
  ui.onButtonSound = [&sounds, &session](const AssetRef& ref) {
    session.audio.PlayAudioClipFree(
        sounds.Find(ref.empty() ? std::string_view("button") : std::string_view(ref.name)));
  };

  // A window shows the advert card unless --ads scripts the answer; headless has no adverts to
  // show unless it does.
  std::unique_ptr<AdProvider> adProvider;
  if (!opt.ads.empty()) {
    adProvider = std::make_unique<ScriptedAdProvider>(*ScriptedAdProvider::Parse(opt.ads));
  } else if (opt.headless && !opt.adCard) {
    adProvider = std::make_unique<ScriptedAdProvider>(ScriptedAdProvider::Answer::nofill);
  } else {
    adProvider = std::make_unique<AdCard>(world);
  }
  Adverts adverts(world, std::move(adProvider));

  GameContent content(world);
  if (opt.demo) {
    BuildDemoScene(world, content, contentDir);
  } else {
    GameStart start;
    start.pressPlay = opt.play;
    start.autoplay = opt.autoplay;
    start.server = online.address;
    start.serverLabel = online.label;
    // A recorded or replayed run takes its replies at fixed frames too, so the replay meets them
    // on the same frames as the run did.
    start.repliesAtFixedFrames = opt.headless || opt.replay || !opt.recordPath.empty();
    if (!opt.tutorial.empty())
      start.tutorial = opt.tutorial == "yes" ? GameStart::Tutorial::yes : GameStart::Tutorial::no;
    SetupGame(world, content, contentDir, GameGround::Track, start);
  }
  for (const ContentError& e : content.errors) std::fprintf(stderr, "voltrush: %s\n", e.Line().c_str());
  if (!content.CanRun()) {
    std::fprintf(stderr, "voltrush: the content in %s cannot run; nothing was started\n", contentDir.c_str());
    return 1;
  }

  // A replay's screen is the recorded one, whatever the window.
  int replayW = 0, replayH = 0;

  auto last = std::chrono::steady_clock::now();
  const auto started = last;
  int64_t drawCalls = 0;
  int64_t triangles = 0;
  bool quit = false;
  int status = 0;
  while (!quit) {
    long next = long(world.clock().frameCount) + 1;
    if (opt.frames) {
      long end = script.Resolve(*opt.frames);
      if (end >= 0 && next > end) break;
      if (end < 0 && next > kLongestWaitForMoment) {
        std::fprintf(stderr, "voltrush: \"%s\" never happened in %ld frames; stopping\n",
                     opt.frames->label.c_str(), kLongestWaitForMoment);
        status = 1;
        break;
      }
    }
    input.BeginFrame();
    float dt = kHeadlessFrame;
    if (!opt.headless) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quit = true;
        window.HandleEvent(e);
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat)
          window.SetFullscreen(!window.fullscreen());
        if (!replay) sdlInput->Handle(e, input);  // a replay plays the recorded input only
      }
      if (window.closeRequested()) quit = true;
      if (window.TakeResized()) {
        renderer->SetViewport(window.width(), window.height());
        input.SetScreenSize(window.width(), window.height());
        ui.SetScreenSize(window.width(), window.height());
      }
      auto now = std::chrono::steady_clock::now();
      if (!opt.fixedFrame) dt = std::min(std::chrono::duration<float>(now - last).count(), kLongestFrame);
      last = now;
    }
    script.Feed(next, input);
    if (replay) {
      if (size_t(next) > replay->frames.size()) break;
      const ReplayFrame& f = replay->frames[size_t(next - 1)];
      if (f.screenW != replayW || f.screenH != replayH) {
        replayW = f.screenW;
        replayH = f.screenH;
        input.SetScreenSize(replayW, replayH);
        ui.SetScreenSize(replayW, replayH);
        if (opt.headless) renderer->SetViewport(replayW, replayH);
      }
      for (const InputEvent& e : f.events) input.Push(e);
      dt = f.dt;
    }
    {
      // The frame's saves commit together before it ends: a game over's many cost one sync.
      Preferences::Batch frameSaves(platform.prefs);
      world.Step(dt);
    }
    if (recorder.open())
      recorder.Frame(dt, world.clock().unscaledTime, input.screenWidth(), input.screenHeight(),
                     input.events());
    drawCalls += drawing.stats().drawCalls;
    triangles += drawing.stats().triangles;
    if (!opt.headless) window.Swap();
    if (platform.device.datePinned()) platform.device.AdvancePinned(world.clock().unscaledDeltaTime);
    online.Tick(platform.device);
    if (platform.device.quitRequested()) quit = true;
  }

  if (!opt.headless && world.clock().frameCount > 0) {
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    double frames = double(world.clock().frameCount);
    std::fprintf(stderr, "voltrush: %lld frames, %.1f fps, %.0f draw calls a frame, %.0f triangles a frame\n",
                 (long long)frames, secs > 0 ? frames / secs : 0.0, double(drawCalls) / frames,
                 double(triangles) / frames);
  }
  if (!opt.screenshotPath.empty()) {
    if (opt.headless) {
      std::fprintf(stderr, "voltrush: --screenshot needs a window (leave out --headless)\n");
      status = 1;
    } else if (!renderer->SaveScreenshot(opt.screenshotPath)) {
      std::fprintf(stderr, "voltrush: cannot write the screenshot: %s\n", renderer->lastError().c_str());
      status = 1;
    }
  }
  if (recorder.open() && !recorder.Finish()) {
    std::fprintf(stderr, "voltrush: --record %s could not be written whole\n",
                 Excerpt(opt.recordPath, 80).c_str());
    status = 1;
  }
  if (!opt.dumpPath.empty() && !platform.dump.Write(opt.dumpPath, world)) status = 1;
  // After the dump, which records the last frame as it was played.
  StopGame(world);
  platform.prefs.Flush();
  return status;
}

}  // namespace vt
