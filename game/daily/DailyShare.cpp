/*
 * Builds the French text a player shares after a daily challenge, and the matching mail subject.
 * The sentence grows from left to right out of ShareFacts alone, goes once through the French
 * typesetter, and only then receives the address on its own line. Nothing is kept between calls.
 */
#include "daily/DailyShare.h"

#include "core/FrenchText.h"

namespace daily {
namespace {

const std::string kNoBreak = "\u00a0";

std::string count(int n, const std::string& singular, const std::string& plural) {
    return std::to_string(n) + kNoBreak + french::pluralForm(n, singular, plural);
}

}  // namespace

std::string shareSubject(const Day& day) {
    return french::typeset("ZORM, défi du " + day.frenchDayMonth());
}

std::string shareText(const ShareFacts& f, const std::string& address) {
    std::string text = "ZORM, défi du " + f.day.frenchDayMonth();
    if (!f.name.empty()) {
        text += " de ";
        french::appendName(text, f.name);
    }
    text += " : ";

    const std::string inTime = " en " + std::to_string(f.numbersSeconds) + kNoBreak + "s";
    // Distances are absolute, so a target of 500 with a best value of 498 and a player's 502 gives
    // 2 on both sides and reads as the nearest possible.
    const int distance = f.value > f.target ? f.value - f.target : f.target - f.value;
    const int bestDistance = f.bestValue > f.target ? f.bestValue - f.target : f.target - f.bestValue;
    if (!f.hasLine)
        text += "pas de compte";
    else if (distance == 0)
        text += "compte bon" + inTime;
    else if (distance <= bestDistance)
        text += "au plus près possible, à " + std::to_string(distance) + " du compte," + inTime;
    else
        text += "à " + std::to_string(distance) + " du compte" + inTime;

    text += ", ";
    if (f.wordLength > 0)
        text += "mot de " + count(f.wordLength, "lettre", "lettres");
    else
        text += "pas de mot";
    if (f.bestLength > 0) {
        if (f.wordLength >= f.bestLength)
            text += " (le plus long possible)";
        else
            text += " (le meilleur en avait " + std::to_string(f.bestLength) + ")";
    }
    text += ". Série : " + count(f.streak, "jour", "jours") + ".";
    text = french::typeset(text);
    // Added after typesetting, so the French spacing rules cannot alter the address.
    if (!address.empty()) text += "\n" + address;
    return text;
}

}  // namespace daily
