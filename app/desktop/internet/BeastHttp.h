#pragma once
// The desktop's HTTP requests to the game's server, on Boost.Beast over
// Boost.Asio: http: in the clear, https: over TLS (OpenSSL, the system's
// certificate authorities, the server's name checked). One connection per
// request, asynchronous on an io_context of its own that poll() runs without
// waiting, once a frame on the game's main thread. A request not answered in
// `seconds` ends without an answer.
#include <memory>

#include "bridge/HttpClient.h"

namespace internet {

struct BeastHttpOptions {
    double seconds = 10;
    std::size_t maxAnswerBytes = 64 * 1024;
    std::string userAgent = "zorm";
    std::string extraAuthorities;  // a PEM file of authorities trusted besides the system's (empty: none)
};

class BeastHttp : public bridge::HttpClient {
  public:
    explicit BeastHttp(BeastHttpOptions options = {});
    ~BeastHttp() override;
    BeastHttp(const BeastHttp&) = delete;
    BeastHttp& operator=(const BeastHttp&) = delete;

    int send(const duoserver::Address& server, const Request& request) override;
    void poll(std::vector<Answer>* answers) override;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace internet
