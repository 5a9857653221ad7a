// Two Worlds in one process, each with its own services, stepped in turn frame by frame: each must
// end exactly where it ends when it runs alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/FrameMoments.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/scene/InTurn.h"
#include "tests/scene/ScriptedServices.h"

namespace vt {
namespace {

constexpr std::string_view kWalk = "walk";
constexpr std::string_view kLabels[] = {kWalk};

// Draws from its World's generator every frame, steps on its World's keys, counts on a routine and
// announces a moment its World's script counts from.
class Walker : public Behaviour<Walker> {
  VT_COMPONENT(Walker)
 public:
  float x = 0;
  int draws = 0;
  int ticks = 0;
  static void Reflect(TypeBuilder<Walker>&) {}

  void Awake() override {
    random_ = &world().Get<Random>();
    input_ = world().Find<InputQueue>();
  }
  void Start() override { StartRoutine(Tick()); }
  void Update() override {
    if (input_->KeyDown(Key::Left)) x -= 1;
    if (input_->KeyDown(Key::Right)) x += 1;
    x += random_->Range(-0.5f, 0.5f);
    draws += random_->Range(0, 9);
    if (world().clock().frameCount == 20)
      world().Get<FrameMoments>().MarkLabel(kWalk, long(world().clock().frameCount));
  }

 private:
  Routine Tick() {
    for (;;) {
      co_await WaitSeconds{0.25f};
      ++ticks;
    }
  }

  Random* random_ = nullptr;
  const InputQueue* input_ = nullptr;
};

// A World composed as the program composes one: its services first, so they outlive it.
struct Game {
  test::ScriptedServices services;
  World world;
  Walker* walker = nullptr;

  Game(uint64_t seed, std::string_view keys) : services(seed, keys, kLabels) {
    services.Join(world);
    walker = world.CreateObject("walker")->AddComponent<Walker>();
    Dump& dump = services.dump;
    dump.Add("x", [this] { return nlohmann::json(walker->x); });
    dump.Add("draws", [this] { return nlohmann::json(walker->draws); });
    dump.Add("ticks", [this] { return nlohmann::json(walker->ticks); });
  }
  void Frame() { services.Frame(world); }
  std::string Record() const { return services.Record(world); }
};

TEST(TwoWorlds, SteppedInTurnEachEndsWhereItEndsAlone) {
  // Different time scales, so a routine that read the other World's clock would tick apart.
  struct Setup {
    uint64_t seed;
    const char* keys;
    float timeScale;
  };
  const Setup setups[] = {{1, "5:left,9:left,walk+3:right", 1},
                          {2, "7:right,walk+10:left,walk+11:left", 0.5f}};
  test::ExpectInTurnAsAlone(
      [&](int which) {
        const Setup& s = setups[which];
        auto g = std::make_unique<Game>(s.seed, s.keys);
        g->world.clock().timeScale = s.timeScale;
        return g;
      },
      120);
}

}  // namespace
}  // namespace vt
