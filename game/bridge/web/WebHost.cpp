#include "bridge/web/WebHost.h"

#include <emscripten.h>

#include <optional>

#include "bridge/local/ShareAddress.h"
#include "engine/Log.h"

// The page opens the address: a web page in a new tab, a mailto: address in place
// (the browser gives it to the mail composer and the game stays).
EM_JS(void, zorm_js_open_address, (const char* address, int newTab), {
    const url = UTF8ToString(address);
    if (Module.zormOpenAddress) {
        Module.zormOpenAddress(url, !!newTab);
        return;
    }
    const a = document.createElement("a");
    a.href = url;
    if (newTab) {
        a.target = "_blank";
        a.rel = "noopener noreferrer";
    }
    a.click();
});

namespace bridge {

void WebHost::openURL(const std::string& url) {
    const std::optional<std::string> address = share::webAddress(url);
    if (!address) {
        engine::log("share: an address that is not a web page is refused");
        return;
    }
    zorm_js_open_address(address->c_str(), 1);
}

void WebHost::openEmail(const std::string& to, const std::string& subject, const std::string& body) {
    zorm_js_open_address(share::mailtoAddress(to, subject, body).c_str(), 0);
}

}  // namespace bridge
