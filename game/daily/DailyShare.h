#pragma once
// The text a player shares about a daily challenge: how near the target and
// how long the word were, never the calculation or the word itself, then the
// streak and the game's address.
//
//   ZORM, défi du 2 janvier : compte bon en 24 s, mot de 8 lettres (le
//   meilleur en avait 9). Série : 5 jours.
//   https://zorm.qvk.fr
//
// With the player's name: "ZORM, défi du 2 janvier d'Émile : ...". French
// typography: a no-break space before ":" and between a number and its unit.
#include <string>

#include "daily/DailyDay.h"

namespace daily {

struct ShareFacts {
    Day day;
    std::string name;      // the profile's name, or empty
    bool hasLine = false;  // the player laid a calculation
    int value = 0;         // its value
    int target = 0;
    int bestValue = 0;       // the best value of the draw
    int numbersSeconds = 0;  // time used in the numbers round
    int wordLength = 0;      // letters of the player's word, 0 when none was valid
    int bestLength = 0;      // letters of the longest words
    int streak = 0;
};

std::string shareText(const ShareFacts& facts, const std::string& address);

// The mail's subject: "ZORM, défi du 2 janvier".
std::string shareSubject(const Day& day);

}  // namespace daily
