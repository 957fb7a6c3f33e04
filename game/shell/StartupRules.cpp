/*
 * Pure functions over their arguments: they keep no state and draw no random numbers, so the
 * caller passes those in.
 */
#include "shell/StartupRules.h"

#include <cstdio>

#include "core/FrenchText.h"

namespace startup {

// One pass from left to right; the value goes straight to the output and is never scanned. Once a
// placeholder is filled, later ones are copied as they stand, and so is a "%" at the very end.
std::string fillFormat(const std::string& format, const std::string& value) {
    std::string out;
    out.reserve(format.size() + value.size());
    bool filled = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        const char next = i + 1 < format.size() ? format[i + 1] : '\0';
        if (c == '%' && next == '%') {
            out += '%';
            ++i;
        } else if (c == '%' && !filled && (next == 's' || next == 'i' || next == 'd')) {
            if (next == 's')
                french::appendName(out, value);
            else
                out += value;
            filled = true;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

std::string fillFormat(const std::string& format, int value) {
    // The plural forms must be chosen while the number is still at hand, before it becomes text.
    return fillFormat(french::agreeWith(format, value), std::to_string(value));
}

bool tipAdversaryNeedsRandom(int length) {
    return length >= 8 && length <= 10;
}

int tipAdversary(int length, int randomValue) {
    if (!tipAdversaryNeedsRandom(length)) return 1;
    const int spread = length == 10 ? 2 : 4;
    int r = randomValue % spread;
    // In C++ the remainder of a negative number is negative: -3 % 4 is -3, which becomes 1.
    if (r < 0) r += spread;
    // Length 9 with random value 7 gives r = 3 and 4 * 1 + 1 + 3 = 8.
    return 4 * (length - 8) + 1 + r;
}

std::pair<std::string, std::string> splitTip(const std::string& tip) {
    const std::size_t plus = tip.find('+');
    if (plus == std::string::npos) return {tip, ""};
    return {tip.substr(0, plus), tip.substr(plus + 1)};
}

std::string adversaryNameKey(int adversary) {
    char key[32];
    std::snprintf(key, sizeof key, "AdversaireName%02d", adversary);
    return key;
}

WelcomeStatus welcomeStatus(int currentAdversaire, bool currentDuoNewGame) {
    if (currentAdversaire != -1) return WelcomeStatus::SoloAgainst;
    return currentDuoNewGame ? WelcomeStatus::TrainingCount : WelcomeStatus::DuoAgainst;
}

int welcomeAdversary(int currentAdversaire) {
    return currentAdversaire == 0 ? 1 : currentAdversaire;
}

}  // namespace startup
