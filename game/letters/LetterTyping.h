#pragma once
// Letters typed on a keyboard in the letters round: each typed letter moves
// the first free tile of that letter into the answer row. Accented letters
// count as their plain letter, capitals as small ones.
#include <string>

namespace LetterTyping {

// The tile letter ('a' to 'z') a typed character stands for; 0 for any other
// character ("œ" too: no tile holds two letters).
char plainLetter(const std::string& utf8Char);

}  // namespace LetterTyping
