#pragma once
// Floats to text and back, the way std::to_chars and std::from_chars do it.
// The browser's C++ library has neither for floats; there the C library's
// printf and strtof stand in (the program never changes its locale, so the
// decimal point is a dot).
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace engine {

// A whole string read as a float: no leading blank or plus sign, nothing left over.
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

// The shortest text that reads back to the same float.
inline std::string floatToText(float f) {
    char buf[64];
#if defined(__EMSCRIPTEN__)
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
        float back = 0;
        if (parseFloatText(buf, &back) && back == f) break;
    }
    return buf;
#else
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, res.ptr);
#endif
}

}  // namespace engine
