#pragma once
// Where the internet link finds the duo server, and the invitation links
// that lead a friend to a room.
//
// A server address is a WebSocket address, "ws://HOST[:PORT][/PATH]" or
// "wss://HOST[:PORT][/PATH]" (the path "/duo" when none is given); HOST is a
// host name, an IPv4 address or an IPv6 address in brackets. The setting
// ZORM_DUO_SERVER (and the desktop's --duo-server) may list several,
// separated by commas: the link tries them in turn.
//
// An invitation is the address of the web game on the server's own site with
// the room's code after "#duo=": "https://HOST/#duo=CODE". The web game opened
// at such an address joins that room.
#include <optional>
#include <string>
#include <vector>

namespace duoserver {

struct Address {
    bool secure = false;  // wss: (TLS), else ws:
    std::string host;     // as written, brackets of an IPv6 address removed
    int port = 0;         // 443 for wss:, 80 for ws: when none is written
    std::string path = "/duo";

    // "wss://host/duo", the port written only when it is not the scheme's own.
    std::string url() const;
    // The site of the server, where an invitation leads: "https://host/" (http: for ws:).
    std::string site() const;
    // "host:port" for the HTTP Host field (the port only when it is not the scheme's own).
    std::string hostField() const;
    bool operator==(const Address&) const = default;
};

std::optional<Address> parse(const std::string& text);
// Addresses separated by commas (spaces around them ignored); empty when any of them is not an address.
std::vector<Address> parseList(const std::string& text);

// The duo endpoint of the site a page was loaded from ("https://host:8443/any/page.html"
// → "wss://host:8443/duo"; "http:" → "ws:"). Nothing for another scheme (a file).
std::optional<Address> forPage(const std::string& pageUrl);

// ---- invitations ----

// `site` + "#duo=" + code (`site` without its own fragment).
std::string invitationLink(const std::string& site, const std::string& code);
// The room code of an invitation link (roomwire::normalizeCode) (or of its fragment alone, "#duo=CODE");
// empty when it holds none.
std::string invitationCode(const std::string& link);

}  // namespace duoserver
