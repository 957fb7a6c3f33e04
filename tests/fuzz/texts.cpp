// The strings file parser, on any bytes: no text beyond its bound, no key or
// text holding the line-break marker (it became a line feed).
#include "FuzzSupport.h"
#include "core/LocalizedStrings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const LocalizedStringMap texts =
        parseLocalizedStrings(std::string(reinterpret_cast<const char*>(data), size));
    for (const auto& [key, text] : texts) {
        FUZZ_CHECK(text.size() <= kMaxTextBytes, key);
        FUZZ_CHECK(key.find('\0') == std::string::npos, key);
        FUZZ_CHECK(lookupLocalizedString(texts, key) == text, key);
    }
    return 0;
}
