/*
 * Builds the OpenSSL client context with peer verification on, and sets on each session the host
 * name, which must be done before its handshake starts.
 */
#include "internet/ClientTls.h"

#include <boost/system/error_code.hpp>

#include "engine/Log.h"

namespace internet {

std::unique_ptr<boost::asio::ssl::context> clientTlsContext(const std::string& extraAuthorities) {
    namespace ssl = boost::asio::ssl;
    auto tls = std::make_unique<ssl::context>(ssl::context::tls_client);
    tls->set_default_verify_paths();
    if (!extraAuthorities.empty()) {
        boost::system::error_code ec;
        // This adds to the default paths instead of replacing them, and the error_code overload
        // keeps an unreadable file from throwing.
        tls->load_verify_file(extraAuthorities, ec);
        if (ec)
            engine::log("duo server: the authorities of %s are not read: %s", extraAuthorities.c_str(),
                        ec.message().c_str());
    }
    tls->set_verify_mode(ssl::verify_peer);
    return tls;
}

bool expectServerName(SSL* tls, const std::string& host) {
    return SSL_set_tlsext_host_name(tls, host.c_str()) && SSL_set1_host(tls, host.c_str());
}

}  // namespace internet
