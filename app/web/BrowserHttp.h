#pragma once
// The browser's HTTP requests to the page's own server, through fetch: the
// browser answers between frames, each answer only noted, read once a frame
// by the daily link. Nothing is kept in the browser's HTTP cache; a request
// not answered in 10 s is given up.
#include "bridge/HttpClient.h"

namespace web {

class BrowserHttp : public bridge::HttpClient {
  public:
    BrowserHttp();
    ~BrowserHttp() override;
    BrowserHttp(const BrowserHttp&) = delete;
    BrowserHttp& operator=(const BrowserHttp&) = delete;

    int send(const duoserver::Address& server, const Request& request) override;
    void poll(std::vector<Answer>* answers) override;
};

}  // namespace web
