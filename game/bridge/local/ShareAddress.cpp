/*
 * Decides which addresses may be opened and builds mailto: addresses, working on text alone. Both
 * checks first refuse spaces and control characters, then go by the scheme; webAddress also
 * completes a bare host name with https. Mail text takes another path: it is percent-encoded, so
 * spaces and line breaks are allowed there.
 */
#include "bridge/local/ShareAddress.h"

#include <cstring>

namespace share {
namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

bool hasSpaceOrControl(const std::string& s) {
    // The bytes are read as unsigned; as signed chars, UTF-8 bytes from 0x80 up would be negative
    // and count as control characters.
    for (unsigned char c : s)
        if (c <= ' ' || c == 0x7F) return true;
    return false;
}

// The scheme in lower case ("https"), or "" when the address has none.
std::string schemeOf(const std::string& address) {
    std::size_t colon = address.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        char c = address[i];
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        // The first character must be a letter, and one wrong character means no scheme at all: in
        // "qvk.fr/a:b" the slash comes before the colon, so the address is still taken as a bare
        // host.
        if (!letter && !(i > 0 && other)) return {};
        scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return scheme;
}

// "www.qvk.fr" or "qvk.fr/zorm?x=1": a host name of at least two labels, then a path.
bool isBareHostAddress(const std::string& address) {
    // Without a separator, end is npos and the whole address is the host.
    std::size_t end = address.find_first_of("/?#");
    std::string host = address.substr(0, end);
    if (host.empty() || host.find('.') == std::string::npos || host.front() == '.' || host.front() == '-' ||
        host.back() == '.')
        return false;
    for (char c : host) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '-';
        if (!ok) return false;
    }
    return host.find("..") == std::string::npos;
}

}  // namespace

std::string percentEncode(const std::string& text, const char* keep) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        // strchr also finds the terminating zero of keep, so a zero byte has to be excluded first
        // or it would be copied as it is.
        if (isUnreserved(c) || (c && std::strchr(keep, c))) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first: byte 0xE9 becomes "%E9".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

bool isOpenable(const std::string& address) {
    if (address.empty() || hasSpaceOrControl(address)) return false;
    const std::string scheme = schemeOf(address);
    if (scheme == "mailto") return true;
    if (scheme != "http" && scheme != "https") return false;
    // Something must follow "http://".
    const std::size_t rest = scheme.size() + 1;
    return address.compare(rest, 2, "//") == 0 && address.size() > rest + 2;
}

std::optional<std::string> webAddress(const std::string& address) {
    if (address.empty() || hasSpaceOrControl(address) || address.front() == '-') return std::nullopt;
    const std::string scheme = schemeOf(address);
    if (scheme.empty()) {
        if (!isBareHostAddress(address)) return std::nullopt;
        return "https://" + address;
    }
    if (scheme != "http" && scheme != "https") return std::nullopt;
    if (!isOpenable(address)) return std::nullopt;
    return address;
}

std::string mailtoAddress(const std::string& to, const std::string& subject, const std::string& body) {
    std::string crlfBody;
    for (std::size_t i = 0; i < body.size(); ++i) {
        // The CR of a pair is skipped and its LF writes both characters, so "a\r\nb", "a\nb" and
        // "a\rb" all become "a\r\nb", with no doubled break.
        if (body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n') continue;  // written below
        if (body[i] == '\n' || body[i] == '\r')
            crlfBody += "\r\n";
        else
            crlfBody += body[i];
    }
    return "mailto:" + percentEncode(to, "@") + "?subject=" + percentEncode(subject) +
           "&body=" + percentEncode(crlfBody);
}

}  // namespace share
