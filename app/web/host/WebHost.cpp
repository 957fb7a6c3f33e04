#include "app/web/host/WebHost.h"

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

// The browser's share sheet (a phone's), or the page's stand-in for it.
EM_JS(int, zorm_js_can_share, (),
      { return (Module.zormShare || (navigator.share && navigator.canShare)) ? 1 : 0; });
EM_JS(void, zorm_js_share, (const char* title, const char* text, const char* url), {
    const data = {title : UTF8ToString(title), text : UTF8ToString(text)};
    if (UTF8ToString(url)) data.url = UTF8ToString(url);
    if (Module.zormShare) return Module.zormShare(data);
    navigator.share(data).catch((e) = > console.warn("zorm: nothing shared", e && e.name));
});

namespace bridge {

bool WebHost::canShareSheet() {
    return zorm_js_can_share() != 0;
}

void WebHost::shareSheet(const std::string& title, const std::string& text, const std::string& url) {
    // No address at all is a text alone (the daily result carries its address in its text).
    if (!url.empty() && !share::webAddress(url)) {
        engine::log("share: an address that is not a web page is refused");
        return;
    }
    zorm_js_share(title.c_str(), text.c_str(), url.c_str());
}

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
