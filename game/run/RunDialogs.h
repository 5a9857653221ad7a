// Builds the dialogs that interrupt a run (the continue offer, the key dialogs, the pause and its
// countdown) and the in-run pause button, and hands them to the main page. Nothing is kept here.
#pragma once

namespace vt {

class GameObject;
class GameSession;
class MessageBuyKeys;
class MessagePauseGame;
class MessageSaveMe;
class MessageTimeCount;
class PageMainGame;
class World;

struct RunDialogs {
  MessageSaveMe* saveMe = nullptr;
  MessageBuyKeys* buyKeys = nullptr;
  MessagePauseGame* pause = nullptr;
  MessageTimeCount* countdown = nullptr;
  GameObject* buttonPause = nullptr;

  // Made hidden, over every page; each joins the main page's dialogs.
  static RunDialogs Build(World& world, GameSession& session, PageMainGame& page);
};

}  // namespace vt
