#pragma once
// The adaptive-difficulty service of the platform's host (bridge/Host.h; the
// methods named below are the phone's Java host's): the game tells it when a
// round starts and ends, and asks it how hard the computer opponent should play.
#include <string>

#include "solo/DifficultyCodes.h"

class askbluai_Interface {
  public:
    static askbluai_Interface* getInstance();
    // Deletes the instance; the next getInstance makes a new one.
    static void end();

    // Host "initWithKey" (Ljava/lang/String;Z)V: the service's API key (a
    // setting, see bridge/BridgeSettings.h) and whether this start made a new player.
    void initWithKey(const std::string& key, bool newPlayer);
    // The same with the key of the settings.
    void initWithKey(bool newPlayer);
    // Host "stageStarted" / "askBLUDiff" (Ljava/lang/String;)V with the round's stage tag.
    void stageStarted(const std::string& tag);
    void askBLUDiff(const std::string& tag);
    // Host "getBLUDiff" ()I: the level the service proposes; 0 when the host offers none.
    int getBLUDiff();
    // Host "stageEnded" (III)V with an askbluai_Result, an askbluai_How and an askbluai_Helped value.
    void stageEnded(int result, int how, int helped);

  private:
    askbluai_Interface() = default;
};
