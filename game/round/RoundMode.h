#pragma once
// Who plays a round, with one meaning in both rounds: training (alone, no
// opponent), solo (against the computer: a solo match or a challenge), or a
// duo, on one device or between two linked devices; or the daily challenge
// (alone, on the day's draw, its answers kept for the day's result).
#include <cstdio>
#include <string>

#include "solo/DifficultyCodes.h"

class RoundMode {
  public:
    enum Kind { Training, Solo, LocalDuo, ConnectedDuo, Daily };
    RoundMode(Kind kind = Training) : kind_(kind) {}  // NOLINT: a mode is its kind

    // From the game context: the round's training play mode, a duo game
    // mode, and whether the peer-to-peer link is up.
    static RoundMode of(bool trainingPlayMode, bool duoGameMode, bool linked) {
        if (trainingPlayMode) return Training;
        if (!duoGameMode) return Solo;
        return linked ? ConnectedDuo : LocalDuo;
    }

    Kind kind() const { return kind_; }
    bool isTraining() const { return kind_ == Training; }
    bool isSolo() const { return kind_ == Solo; }
    bool isDuo() const { return kind_ == LocalDuo || kind_ == ConnectedDuo; }
    bool isLocalDuo() const { return kind_ == LocalDuo; }
    bool isConnected() const { return kind_ == ConnectedDuo; }
    bool isDaily() const { return kind_ == Daily; }

    // The name the difficulty service knows the round by: "Letters_Train" in
    // training, "Letters_07" against adversary 7 in solo, none in the other modes.
    std::string stageTag(const char* round, int adversary) const {
        if (isTraining()) return std::string(round) + "_Train";
        if (!isSolo()) return "";
        char number[16];
        std::snprintf(number, sizeof number, "_%02d", adversary);
        return round + std::string(number);
    }
    // How a training round helps its player: without a time limit (a game time
    // of -1), with the round's long time, or with the short one.
    static int helped(int gameTime, int longTime) {
        return gameTime == -1         ? askbluai_Helped_NoTimeLimit
               : gameTime == longTime ? askbluai_Helped_LongTime
                                      : askbluai_Helped_ShortTime;
    }

  private:
    Kind kind_;
};
