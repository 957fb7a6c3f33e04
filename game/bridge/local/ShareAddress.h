#pragma once
// What a host on a desktop or in a browser may open for the share screen:
// web pages (http, https) and mail composers (mailto), nothing else. Plain
// rules, shared by the hosts that open addresses themselves.
#include <optional>
#include <string>

namespace share {

// The address to open for a web address of the game: an http or https
// address as it is; a bare host name with an optional path ("www.qvk.fr",
// "qvk.fr/zorm") as https; nothing for any other scheme ("file:", "javascript:"),
// for an address starting with '-' and for one holding spaces or control characters.
std::optional<std::string> webAddress(const std::string& address);

// Whether this is an address a host may hand to the desktop's opener: http,
// https or mailto (the scheme in any case), without spaces or control characters.
bool isOpenable(const std::string& address);

// A "mailto:" address with recipient (may be empty), subject and body, every
// part percent-encoded (UTF-8 bytes; the recipient keeps its '@'), line breaks
// of the body as CR LF.
std::string mailtoAddress(const std::string& to, const std::string& subject, const std::string& body);

// Percent-encoding of every byte but letters, digits and "-._~" (and those of `keep`).
std::string percentEncode(const std::string& text, const char* keep = "");

}  // namespace share
