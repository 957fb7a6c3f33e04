#pragma once
// What a round tells the adaptive-difficulty service when it ends, as the
// service's codes: plain values the rules count and the hosts pass on.

// How a round ended, for stageEnded.
enum askbluai_Result {
    askbluai_Result_Lost = 0,
    askbluai_Result_Won = 1,
    askbluai_Result_Abandoned = 2,
    askbluai_Result_Draw = 3
};
// How clear the outcome was: an ordinary gap, a close one, a wide one.
enum askbluai_How { askbluai_How_Normal = 0, askbluai_How_Close = 1, askbluai_How_Wide = 2 };
// The help the player had: in training, the time index (0 the short time, 1 the long one, 2 untimed).
enum askbluai_Helped {
    askbluai_Helped_ShortTime = 0,
    askbluai_Helped_LongTime = 1,
    askbluai_Helped_NoTimeLimit = 2
};
