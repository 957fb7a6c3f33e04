#include "letters/LetterTyping.h"

#include "core/DictionaryFormat.h"

namespace LetterTyping {

char plainLetter(const std::string& c) {
    std::string lower = c;
    if (lower.size() == 1 && lower[0] >= 'A' && lower[0] <= 'Z')
        lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
    // Latin-1 capitals (U+00C0 to U+00DE, but for the sign x) are their small letter less 0x20.
    if (lower.size() == 2 && static_cast<unsigned char>(lower[0]) == 0xC3) {
        const auto second = static_cast<unsigned char>(lower[1]);
        if (second >= 0x80 && second <= 0x9E && second != 0x97) lower[1] = static_cast<char>(second + 0x20);
    }
    if (lower == "\xC5\xB8") lower = "\xC3\xBF";  // Ÿ
    const std::string folded = dictionary::foldWord(lower);
    return folded.size() == 1 && folded[0] >= 'a' && folded[0] <= 'z' ? folded[0] : 0;
}

}  // namespace LetterTyping
