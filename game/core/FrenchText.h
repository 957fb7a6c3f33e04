#pragma once
// How the game writes French: elision before a name, singular and plural after
// a number, the no-break spaces of French punctuation, and the typographic
// signs of a calculation as a player reads it. Plain rules on UTF-8 strings.
#include <string>

namespace french {

// Whether a word is said starting with a vowel, so that "de", "le", "la" and
// "que" elide before it: a vowel, accented or not, in either case, "œ" and "æ",
// a mute "h" before a vowel ("Hugo", "Hélène"), and a "y" before a consonant
// ("Yves"; "Yann" and "Yolande" start with a consonant sound).
bool startsWithVowelSound(const std::string& word);

// Appends `name` to `text`. When `text` ends with one of the words "de", "le",
// "la" or "que" and a space, and the name starts with a vowel sound, that word
// is elided ("Le calcul de " + "Octave" = "Le calcul d'Octave"), its first
// letter's case kept ("De " gives "D'").
void appendName(std::string& text, const std::string& name);

// The singular for 0 and 1 (and -1), the plural from 2 on.
const std::string& pluralForm(int count, const std::string& singular, const std::string& plural);

// A text's choice of forms is written "{singular|plural}". When a group starts
// at text[at], appends the form for `count` to out, sets `at` past the group
// and answers true; otherwise leaves both as they were.
bool takePluralGroup(const std::string& text, std::size_t& at, int count, std::string& out);
// Every group of the text in the form for `count`.
std::string agreeWith(const std::string& text, int count);

// The French spaces of a text: a narrow no-break space (U+202F) before ";", "!"
// and "?", a no-break space (U+00A0) before ":", after "«" and before "»".
// A plain space there becomes the right one; after a letter or a digit a
// missing space is put in ("Bravo!"), except for ":" between two digits
// (a time) and punctuation repeated ("?!", "..."). Everything else is kept.
std::string typeset(const std::string& text);

// A text in capitals, accents kept: a to z and the accented small letters of
// French (à â ä ç é è ê ë î ï ô ö ù û ü ÿ æ œ) become their capitals ("fouée"
// gives "FOUÉE"); everything else is kept.
std::string capitals(const std::string& text);

// A calculation as a player reads it: the signs of the stored text
// ("100 * 10 = 1000", "7 x 50", "9 - 3", "75 / 25") become ×, − and ÷. Only a
// sign standing between two spaces is changed.
std::string displayCalculation(const std::string& calculation);

}  // namespace french
