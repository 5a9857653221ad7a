/*
 * A fixed table pairs each sound name with the function that renders it. All hands out a view of
 * the table and Find searches it in order for an exact, case-sensitive match, so nothing is
 * rendered until a caller invokes an entry's make.
 */
#include "tools/synth/SoundCatalog.h"

#include "tools/synth/EffectSounds.h"
#include "tools/synth/MusicTrack.h"

namespace vt::synth {

namespace {
// The table has static storage, so the spans and entry pointers given out stay valid for the whole
// run.
constexpr SoundCatalog::Entry kSounds[] = {
    {"button", &EffectSounds::Button},   {"swipe", &EffectSounds::Swipe},
    {"jump", &EffectSounds::Jump},       {"roll", &EffectSounds::Roll},
    {"landing", &EffectSounds::Landing}, {"coin", &EffectSounds::Coin},
    {"key", &EffectSounds::Key},         {"powerup", &EffectSounds::PowerUp},
    {"crash", &EffectSounds::Crash},     {"stumble", &EffectSounds::Stumble},
    {"whoosh", &EffectSounds::Whoosh},   {"splash", &EffectSounds::Splash},
    {"tapplay", &EffectSounds::TapPlay}, {"fanfare", &EffectSounds::Fanfare},
    {"glass", &EffectSounds::Glass},     {"whistle", &EffectSounds::Whistle},
    {"engine", &EffectSounds::Engine},   {"music", &MusicTrack::Render},
};
}  // namespace

std::span<const SoundCatalog::Entry> SoundCatalog::All() { return kSounds; }

const SoundCatalog::Entry* SoundCatalog::Find(std::string_view name) {
  for (const Entry& e : kSounds)
    if (e.name == name) return &e;
  return nullptr;
}

}  // namespace vt::synth
