/*
 * Ties each sound role to a library file through one constant table, so loading is a single loop
 * instead of an assignment per field. A row holds a pointer to a GameClips member, either a single
 * clip or a list; Fill looks up the row's file and writes the result through that pointer. Lists
 * kept by language are read with InLanguage, which turns a bad index into null.
 */
#include "game/core/GameClips.h"

#include "engine/audio/SoundLibrary.h"
#include "engine/text/LanguageTable.h"

namespace vt {

namespace {
using C = GameClips;
// Sizes the voice lists from the language table, so a language added there lengthens them without
// touching the rows below.
constexpr int kLanguages = LanguageTable::kCount;

// Which synthesised sound each role plays. Voices hold the same sound in every language until
// the game has recorded voices.
constexpr C::Role kRoles[] = {
    {"audioBGMenu", "music", &C::audioBGMenu},
    {"audioBackgrond", "music", &C::audioBackgrond},
    {"audioRoadBonus", "music", &C::audioRoadBonus},
    {"audioTempleRun", "music", &C::audioTempleRun},
    {"audioDiamondFrenzy", "music", &C::audioDiamondFrenzy},
    {"audioDeliveryBag", "music", nullptr, &C::audioDeliveryBag, 1},
    {"audioBGOpenBox", "music", &C::audioBGOpenBox},
    {"audioBGWheelSpin", "music", &C::audioBGWheelSpin},
    {"audioBoatRun", "engine", &C::audioBoatRun},
    {"audioButton", "button", &C::audioButton},
    {"audioTapPlay", "tapplay", &C::audioTapPlay},
    {"audioOpenBox", "powerup", &C::audioOpenBox},
    {"audioSwipeMove", "swipe", &C::audioSwipeMove},
    {"audioSwipeUp", "jump", &C::audioSwipeUp},
    {"audioSwipeDown", "roll", &C::audioSwipeDown},
    {"audioBoatSwipeMove", "splash", &C::audioBoatSwipeMove},
    {"audioBoatJump", "jump", &C::audioBoatJump},
    {"audioBoatSpeedUp", "whoosh", &C::audioBoatSpeedUp},
    {"audioBoatDown", "splash", &C::audioBoatDown},
    {"audioSneakerLeft", "landing", &C::audioSneakerLeft},
    {"audioSneakerRight", "landing", &C::audioSneakerRight},
    {"audioSneakerJump", "whoosh", &C::audioSneakerJump},
    {"audioUpSkis", "powerup", &C::audioUpSkis},
    {"audioSkisJumpStart", "whoosh", &C::audioSkisJumpStart},
    {"audioSkisJumpLanding", "landing", &C::audioSkisJumpLanding},
    {"audioParColSkis", "crash", &C::audioParColSkis},
    {"audioCollider", "stumble", &C::audioCollider},
    {"audioColliderDie", "crash", &C::audioColliderDie},
    {"audioBrokenGlass", "glass", &C::audioBrokenGlass},
    {"audioKeyReborn", "key", &C::audioKeyReborn},
    {"audioParReborn", "powerup", &C::audioParReborn},
    {"audioRocket", "whoosh", &C::audioRocket},
    {"audioCable", "whoosh", &C::audioCable},
    {"audioJetBall", "whoosh", &C::audioJetBall},
    {"audioTrapoline", "jump", &C::audioTrapoline},
    {"audioJetpackStart", "whoosh", &C::audioJetpackStart},
    {"audioPickSpinWheel", "key", &C::audioPickSpinWheel},
    {"audioEatBonusBox", "key", &C::audioEatBonusBox},
    {"audioChallMissDone", "fanfare", &C::audioChallMissDone},
    {"audioTaskDone", "fanfare", &C::audioTaskDone},
    {"audioBuyCoin", "coin", &C::audioBuyCoin},
    {"audioUpgrade", "fanfare", &C::audioUpgrade},
    {"audioTrapClose", "stumble", &C::audioTrapClose},
    {"audioSurprise", "whistle", &C::audioSurprise},
    {"audioShowMessage", "button", &C::audioShowMessage},
    {"audioBonusText", "tapplay", &C::audioBonusText},
    {"audioEatCoin", "coin", &C::audioEatCoin},
    {"audioPoStart", "whistle", nullptr, &C::audioPoStart, kLanguages},
    {"audioPoNear", "whistle", nullptr, &C::audioPoNear, kLanguages},
    {"audioPoFar", "whistle", nullptr, &C::audioPoFar, kLanguages},
    {"audioMissCatchMale", "stumble", nullptr, &C::audioMissCatchMale, kLanguages},
    {"audioMissCatchFemale", "stumble", nullptr, &C::audioMissCatchFemale, kLanguages},
};
}  // namespace

// The span views a constant table with static storage, so callers may keep it.
std::span<const GameClips::Role> GameClips::Roles() { return kRoles; }

// Overwrites every role in the table, so it can be repeated with another library. The clip
// pointers are borrowed; nothing here frees them.
void GameClips::Fill(const SoundLibrary& sounds) {
  for (const Role& r : kRoles) {
    const AudioClip* clip = sounds.Find(r.file);
    if (r.clip) this->*r.clip = clip;
    // assign replaces the old contents, so a second Fill does not grow the list. The
    // audioDeliveryBag row gives one "music" entry, while audioPoStart gives kLanguages entries
    // that all point to the "whistle" clip.
    if (r.list) (this->*r.list).assign(size_t(r.listSize), clip);
  }
}

const AudioClip* GameClips::InLanguage(const std::vector<const AudioClip*>& list, int indexLanguage) {
  // A list not yet filled is empty, so any index gives null. With one entry, index 0 returns the
  // clip while -1 and 1 return null.
  if (indexLanguage < 0 || size_t(indexLanguage) >= list.size()) return nullptr;
  return list[size_t(indexLanguage)];
}

}  // namespace vt
