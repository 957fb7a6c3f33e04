#include "core/LocalizedStrings.h"

#include <cstring>

#include "engine/Log.h"

namespace {

const char kLineBreakMarker[] = "_RC_";

// What a key part or a text part keeps of itself: the span between its first and
// its last double quote; after a lone quote, everything that follows it; without
// quotes, the whole part.
std::string unquote(const std::string& part) {
    const std::size_t first = part.find('"');
    if (first == std::string::npos) return part;
    const std::size_t last = part.rfind('"');
    if (last == first) return part.substr(first + 1);
    return part.substr(first + 1, last - first - 1);
}

std::string withLineBreaks(std::string part) {
    Replace(part, kLineBreakMarker, "\n");
    return part;
}

// The text within the bound: cut before the character that would cross it.
std::string bounded(std::string text, const std::string& key) {
    if (text.size() <= kMaxTextBytes) return text;
    std::size_t end = kMaxTextBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    engine::log("texts: the text of %.60s is %zu bytes, cut to %zu", key.c_str(), text.size(), end);
    text.resize(end);
    return text;
}

}  // namespace

LocalizedStringMap parseLocalizedStrings(const std::string& content) {
    LocalizedStringMap texts;
    // The text used ends at the first NUL byte.
    const std::string used(content.c_str(), std::strlen(content.c_str()));

    std::size_t lineStart = 0;
    while (lineStart <= used.size()) {
        std::size_t lineEnd = used.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = used.size();
        std::string line = used.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;

        if (line.size() > 1) {
            const std::size_t comment = line.find("//");
            if (comment != std::string::npos) line.erase(comment);
        }
        const std::size_t firstEqual = line.find('=');
        if (firstEqual == std::string::npos) continue;
        const std::size_t secondEqual = line.find('=', firstEqual + 1);
        const std::string keyPart = line.substr(0, firstEqual);
        const std::string textPart = secondEqual == std::string::npos
                                         ? line.substr(firstEqual + 1)
                                         : line.substr(firstEqual + 1, secondEqual - firstEqual - 1);

        // The first line with a key wins.
        std::string key = withLineBreaks(unquote(keyPart));
        if (texts.count(key)) continue;
        std::string text = bounded(withLineBreaks(unquote(textPart)), key);
        texts.emplace(std::move(key), std::move(text));
    }
    return texts;
}

std::string lookupLocalizedString(const LocalizedStringMap& texts, const std::string& key) {
    const auto found = texts.find(key);
    if (found != texts.end()) return found->second;
    engine::reportMissing("text", key);
    return key;
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    // Occurrences are looked for at or before searchEnd, which moves left of each
    // replaced occurrence: what a replacement puts in is never searched again.
    std::size_t searchEnd = text.size();
    for (;;) {
        const std::size_t at = text.rfind(from, searchEnd);
        if (at == std::string::npos) return;
        text.replace(at, from.size(), to);
        if (at < from.size()) return;
        searchEnd = at - from.size();
    }
}
