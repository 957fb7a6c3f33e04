#pragma once
// A whole string read as a float, the way std::from_chars reads it: no leading
// blank or plus sign, nothing left over. The browser's C++ library has no
// from_chars for floats; there the C library's strtof reads it (the program
// never changes its locale, so the decimal point is a dot).
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

namespace engine {

inline bool parseFloatText(std::string_view s, float* out) {
    if (s.empty()) return false;
#if defined(__EMSCRIPTEN__)
    char first = s.front();
    if (first == '+' || first == ' ' || first == '\t' || first == '\n' || first == '\r' || first == '\f' ||
        first == '\v')
        return false;
    if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) return false;  // no hex floats
    if (s.size() > 2 && s[0] == '-' && s[1] == '0' && (s[2] == 'x' || s[2] == 'X')) return false;
    std::string text(s);
    char* end = nullptr;
    errno = 0;
    float f = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE) return false;
    *out = f;
    return true;
#else
    auto res = std::from_chars(s.data(), s.data() + s.size(), *out);
    return res.ec == std::errc() && res.ptr == s.data() + s.size();
#endif
}

}  // namespace engine
