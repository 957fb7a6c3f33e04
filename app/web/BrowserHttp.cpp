/*
 * Runs HTTP requests through the page's fetch and holds the answers until they are polled. send()
 * numbers a request and starts it; the promise later calls zorm_http_answer, which adds to the
 * list that poll() empties. That list and the id counter are globals because the exported C
 * function is given no object, so the code counts on one BrowserHttp at a time.
 */
#include "BrowserHttp.h"

#include <emscripten.h>

#include <string>

namespace {

std::vector<bridge::HttpClient::Answer>* gAnswers = nullptr;
int gLastId = 0;

}  // namespace

// The page's answer to a request (the strings are the page's to free).
extern "C" EMSCRIPTEN_KEEPALIVE void zorm_http_answer(int id, int status, const char* body,
                                                      const char* reason) {
    // A fetch can finish after the object is gone; its answer is then dropped.
    if (gAnswers) gAnswers->push_back(bridge::HttpClient::Answer{id, status, body, reason});
}

// clang-format off
// From here the JavaScript inside EM_JS is laid out by hand (clang-format breaks its arrows).
EM_JS(void, zorm_js_fetch, (int id, const char* method, const char* url, const char* body), {
    const verb = UTF8ToString(method);
    const init = {method: verb, cache: "no-store", credentials: "omit"};
    if (verb === "POST") {
        // Set for POST alone, since fetch refuses a GET that has a body.
        init.body = UTF8ToString(body);
        init.headers = {"Content-Type": "text/plain; charset=utf-8"};
    }
    const stop = new AbortController();
    init.signal = stop.signal;
    const timer = setTimeout(() => stop.abort(), 10000);
    const answer = (status, text, reason) => {
        clearTimeout(timer);
        const put = (s) => {
            const n = lengthBytesUTF8(s) + 1;
            const p = _malloc(n);
            stringToUTF8(s, p, n);
            return p;
        };
        const b = put(text), r = put(reason);
        _zorm_http_answer(id, status, b, r);
        _free(b);
        _free(r);
    };
    fetch(UTF8ToString(url), init)
        .then((response) => response.text().then((text) => answer(response.status, text, "")))
        .catch((e) => answer(0, "", String(e && e.message || e)));
});
// clang-format on

namespace web {

BrowserHttp::BrowserHttp() {
    gAnswers = new std::vector<Answer>;
}

BrowserHttp::~BrowserHttp() {
    delete gAnswers;
    gAnswers = nullptr;
}

// Returns at once; the answer carries the same id, and answers may come in another order than the
// requests. The pointers need to last only for this call, as the script copies the strings before
// it returns. A failed or aborted fetch is answered with status 0 and a reason.
int BrowserHttp::send(const duoserver::Address& server, const Request& request) {
    const int id = ++gLastId;
    const std::string url = (server.secure ? "https://" : "http://") + server.hostField() + request.target;
    zorm_js_fetch(id, request.method.c_str(), url.c_str(), request.body.c_str());
    return id;
}

void BrowserHttp::poll(std::vector<Answer>* answers) {
    // Added after whatever the caller's list already holds.
    for (Answer& a : *gAnswers) answers->push_back(std::move(a));
    gAnswers->clear();
}

}  // namespace web
