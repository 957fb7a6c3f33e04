#pragma once
// The choices of the start-up screens that need no engine: filling a text's
// placeholder, the tip shown with its adversary, and the status line of the
// welcome screen.
#include <string>
#include <utility>

namespace startup {

// The format with its first placeholder ("%s", "%i" or "%d") replaced by
// `value`, taken literally: a value holding "%" or "%s" is shown as it is and
// is never read as a format. "%%" stands for "%". A format without a
// placeholder comes back unchanged. A name after "de" elides it ("d'Octave");
// a number chooses the forms of "{singular|plural}".
std::string fillFormat(const std::string& format, const std::string& value);
std::string fillFormat(const std::string& format, int value);

// Whether choosing the adversary of a tip of `length` letters takes a number
// from rand(): for 8, 9 and 10 letters only.
bool tipAdversaryNeedsRandom(int length);
// The adversary shown with a tip: 1-4 for 8 letters, 5-8 for 9, 9-10 for 10,
// picked by `randomValue` (a number from rand()); 1 for any other length.
int tipAdversary(int length, int randomValue);

// A tip "word1+word2" cut at its first "+": the upper word and the rest. A tip
// without "+" gives the whole tip and an empty second word.
std::pair<std::string, std::string> splitTip(const std::string& tip);

// The key of an adversary's name: "AdversaireName07".
std::string adversaryNameKey(int adversary);

// Which status line the welcome screen shows to a player who has seen it before.
enum class WelcomeStatus {
    TrainingCount,  // no match in progress: the number of training rounds played
    DuoAgainst,     // a duo match in progress, no solo match
    SoloAgainst,    // a solo match in progress (whatever the duo)
};
// From the adversary of the solo match in progress (-1: none) and whether the
// duo match starts anew (true: none in progress).
WelcomeStatus welcomeStatus(int currentAdversaire, bool currentDuoNewGame);
// The adversary a solo match in progress is shown with: 0 reads as 1.
int welcomeAdversary(int currentAdversaire);

}  // namespace startup
