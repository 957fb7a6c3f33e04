/*
 * Turns address text into checked Address values and back, and writes and reads room codes in
 * invitation links. parse() does the real work: it splits scheme, host, port and path, and gives
 * nothing as soon as one part fails its check. parseList() and forPage() only prepare text for it,
 * so their addresses obey the same rules. In the other direction url() and site() both build on
 * hostField(), which decides about brackets and the port.
 */
#include "bridge/DuoServerAddress.h"

#include <cctype>

#include "bridge/RoomWire.h"

namespace duoserver {
namespace {

bool isHostName(const std::string& name) {
    if (name.empty() || name.size() > 253 || name.front() == '.' || name.back() == '.') return false;
    // Starting as if after a dot makes a leading '-' fail like one after a dot. "a..b", "a-.b" and
    // "a.-b" are refused; an IPv4 address passes as digits and dots.
    char previous = '.';
    for (char c : name) {
        const bool alnum = std::isalnum(static_cast<unsigned char>(c)) != 0;
        if (!alnum && c != '.' && c != '-') return false;
        if (c == '.' && (previous == '.' || previous == '-')) return false;
        if (c == '-' && previous == '.') return false;
        previous = c;
    }
    return true;
}

bool isIpv6(const std::string& text) {
    if (text.empty() || text.size() > 45) return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
    return text.find(':') != std::string::npos;
}

// Printable ASCII only. Bytes of 0x80 and above fail whether char is signed (they are negative,
// below ' ') or unsigned (above '~').
bool isPath(const std::string& path) {
    if (path.empty() || path[0] != '/' || path.size() > 256) return false;
    for (char c : path)
        if (c <= ' ' || c > '~' || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\' || c == '#')
            return false;
    return true;
}

std::string trim(const std::string& s) {
    const std::size_t first = s.find_first_not_of(" \t");
    // All blanks give an empty text, which parse() then refuses.
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string Address::hostField() const {
    // An IPv6 host gets back the brackets that parse() removed, or its colons would run into the
    // port: "::1" with port 8080 gives "[::1]:8080".
    const std::string name = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    const bool ownPort = port == (secure ? 443 : 80);
    return ownPort ? name : name + ":" + std::to_string(port);
}

std::string Address::url() const {
    return std::string(secure ? "wss://" : "ws://") + hostField() + path;
}

std::string Address::site() const {
    return std::string(secure ? "https://" : "http://") + hostField() + "/";
}

std::optional<Address> parse(const std::string& text) {
    Address a;
    std::string rest;
    if (text.rfind("wss://", 0) == 0) {
        a.secure = true;
        rest = text.substr(6);
    } else if (text.rfind("ws://", 0) == 0) {
        rest = text.substr(5);
    } else {
        return std::nullopt;
    }
    const std::size_t slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    if (slash != std::string::npos) {
        a.path = rest.substr(slash);
        if (!isPath(a.path)) return std::nullopt;
    }
    std::string port;
    if (!authority.empty() && authority[0] == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string::npos) return std::nullopt;
        a.host = authority.substr(1, close - 1);
        if (!isIpv6(a.host)) return std::nullopt;
        const std::string after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') return std::nullopt;
            port = after.substr(1);
            // A colon with nothing after it is refused here; otherwise the empty port would be
            // taken below for one left out.
            if (port.empty()) return std::nullopt;
        }
    } else {
        // An IPv6 address without brackets fails: "fe80::1" splits into host "fe80" and port ":1",
        // which is not all digits.
        const std::size_t colon = authority.find(':');
        a.host = authority.substr(0, colon);
        if (!isHostName(a.host)) return std::nullopt;
        if (colon != std::string::npos) {
            port = authority.substr(colon + 1);
            if (port.empty()) return std::nullopt;
        }
    }
    if (!port.empty()) {
        // At most five digits, so std::stoi below cannot overflow; the range check then stops 0
        // and 65536 to 99999.
        if (port.size() > 5) return std::nullopt;
        for (char c : port)
            if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        a.port = std::stoi(port);
        if (a.port < 1 || a.port > 65535) return std::nullopt;
    } else {
        a.port = a.secure ? 443 : 80;
    }
    return a;
}

std::vector<Address> parseList(const std::string& text) {
    std::vector<Address> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // For the last item comma is npos, and the huge count makes substr take all that is left.
        const std::optional<Address> a = parse(trim(text.substr(start, comma - start)));
        if (!a) return {};
        out.push_back(*a);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

std::optional<Address> forPage(const std::string& pageUrl) {
    std::string scheme;
    if (pageUrl.rfind("https://", 0) == 0)
        scheme = "wss://";
    else if (pageUrl.rfind("http://", 0) == 0)
        scheme = "ws://";
    else
        return std::nullopt;
    std::string rest = pageUrl.substr(pageUrl.find("//") + 2);
    // Cut before looking for '@', so one in the path or query is not mistaken for the end of a
    // user name.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    // No user name or password in a page's address is carried over.
    if (rest.find('@') != std::string::npos) rest = rest.substr(rest.rfind('@') + 1);
    return parse(scheme + rest + "/duo");
}

std::string invitationLink(const std::string& site, const std::string& code) {
    return site.substr(0, site.find('#')) + "#duo=" + code;
}

std::string invitationCode(const std::string& link) {
    const std::size_t hash = link.find('#');
    if (hash == std::string::npos) return {};
    const std::string fragment = link.substr(hash + 1);
    // "duo=CODE", possibly among other fields separated by '&'.
    std::size_t start = 0;
    // For "#a=1&duo=CODE" the first field is "a=1", start moves to 4, and "duo=CODE" is found. The
    // first "duo=" field decides, even when its code is empty.
    for (;;) {
        const std::size_t amp = fragment.find('&', start);
        const std::string field = fragment.substr(start, amp - start);
        if (field.rfind("duo=", 0) == 0) return roomwire::normalizeCode(field.substr(4));
        if (amp == std::string::npos) return {};
        start = amp + 1;
    }
}

}  // namespace duoserver
