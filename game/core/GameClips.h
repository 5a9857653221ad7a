// Every sound clip the game plays, by its role (the synthesised file each role uses is data of
// the table in GameClips.cpp). Owned by the GameSession; filled from the World's SoundLibrary.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace vt {

class AudioClip;
class SoundLibrary;

struct GameClips {
  // Music.
  const AudioClip* audioBGMenu = nullptr;
  const AudioClip* audioBackgrond = nullptr;
  const AudioClip* audioRoadBonus = nullptr;
  const AudioClip* audioTempleRun = nullptr;
  const AudioClip* audioDiamondFrenzy = nullptr;
  std::vector<const AudioClip*> audioDeliveryBag;  // one is drawn at random
  const AudioClip* audioBGOpenBox = nullptr;
  const AudioClip* audioBGWheelSpin = nullptr;
  // The boat's engine loop.
  const AudioClip* audioBoatRun = nullptr;
  // Effects.
  const AudioClip* audioButton = nullptr;
  const AudioClip* audioTapPlay = nullptr;
  const AudioClip* audioOpenBox = nullptr;
  const AudioClip* audioSwipeMove = nullptr;
  const AudioClip* audioSwipeUp = nullptr;
  const AudioClip* audioSwipeDown = nullptr;
  const AudioClip* audioBoatSwipeMove = nullptr;
  const AudioClip* audioBoatJump = nullptr;
  const AudioClip* audioBoatSpeedUp = nullptr;
  const AudioClip* audioBoatDown = nullptr;
  const AudioClip* audioSneakerLeft = nullptr;
  const AudioClip* audioSneakerRight = nullptr;
  const AudioClip* audioSneakerJump = nullptr;
  const AudioClip* audioUpSkis = nullptr;
  const AudioClip* audioSkisJumpStart = nullptr;
  const AudioClip* audioSkisJumpLanding = nullptr;  // loaded, though no cue plays it
  const AudioClip* audioParColSkis = nullptr;
  const AudioClip* audioCollider = nullptr;
  const AudioClip* audioColliderDie = nullptr;
  const AudioClip* audioBrokenGlass = nullptr;
  const AudioClip* audioKeyReborn = nullptr;
  const AudioClip* audioParReborn = nullptr;
  const AudioClip* audioRocket = nullptr;
  const AudioClip* audioCable = nullptr;
  const AudioClip* audioJetBall = nullptr;
  const AudioClip* audioTrapoline = nullptr;
  const AudioClip* audioJetpackStart = nullptr;
  const AudioClip* audioPickSpinWheel = nullptr;
  const AudioClip* audioEatBonusBox = nullptr;
  const AudioClip* audioChallMissDone = nullptr;
  const AudioClip* audioTaskDone = nullptr;
  const AudioClip* audioBuyCoin = nullptr;
  const AudioClip* audioUpgrade = nullptr;
  const AudioClip* audioTrapClose = nullptr;
  const AudioClip* audioSurprise = nullptr;
  const AudioClip* audioShowMessage = nullptr;
  const AudioClip* audioBonusText = nullptr;
  const AudioClip* audioEatCoin = nullptr;  // the coin sound: it climbs the pitch ladder
  // Voices, one clip per language (by indexLanguage).
  std::vector<const AudioClip*> audioPoStart;
  std::vector<const AudioClip*> audioPoNear;
  std::vector<const AudioClip*> audioPoFar;
  std::vector<const AudioClip*> audioMissCatchMale;
  std::vector<const AudioClip*> audioMissCatchFemale;

  // A role, the sound file it plays and where it is kept; lists are filled to their size.
  struct Role {
    std::string_view name;
    std::string_view file;
    const AudioClip* GameClips::*clip = nullptr;
    std::vector<const AudioClip*> GameClips::*list = nullptr;
    int listSize = 0;
  };
  static std::span<const Role> Roles();

  // Looks every role up in `sounds`; a clip the library lacks stays null (and plays nothing).
  void Fill(const SoundLibrary& sounds);
  // The clip of a voice list for a language; null when the list has none there.
  static const AudioClip* InLanguage(const std::vector<const AudioClip*>& list, int indexLanguage);
};

}  // namespace vt
