#pragma once
// What the desktop's two clients of the duo server (the duo's WebSocket and
// the daily ranking's HTTP requests) share over TLS: the authorities they
// trust and how they name the server they expect.
#include <openssl/ssl.h>

#include <boost/asio/ssl/context.hpp>
#include <memory>
#include <string>

namespace internet {

// A client context that checks the server's certificate against the system's
// authorities, and those of `extraAuthorities` (a PEM file) when one is given;
// a file that cannot be read is logged and the system's are used alone.
std::unique_ptr<boost::asio::ssl::context> clientTlsContext(const std::string& extraAuthorities);

// The server's name sent in the handshake (SNI), and required of its
// certificate; false when OpenSSL refuses it (the reason is in its error queue).
bool expectServerName(SSL* tls, const std::string& host);

}  // namespace internet
