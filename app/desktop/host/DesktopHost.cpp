/*
 * Opens web pages and mails through an external program and appends events to a local log file.
 * openURL and openEmail check for a session and start the opener, whose result arrives later:
 * serviceFrame polls it and runs the same fallbacks as a failed start. Without regular calls of
 * serviceFrame those late failures go unnoticed. A failed mail is remembered in mailFailed_, which
 * canSendEmail reads.
 */
#include "app/desktop/host/DesktopHost.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "bridge/BridgeSettings.h"
#include "bridge/HostNotices.h"
#include "bridge/ShareInterface.h"
#include "bridge/local/ShareAddress.h"
#include "core/LocalizedStrings.h"
#include "core/TextFormat.h"
#include "engine/Clipboard.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace bridge {

DesktopHost::DesktopHost(std::string opener) : opener_(std::move(opener)) {}
DesktopHost::~DesktopHost() = default;

// ---- web pages and mail ----

bool DesktopHost::hasSession() {
    // A variable set to an empty string counts as unset.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

void DesktopHost::openURL(const std::string& url) {
    const std::optional<std::string> address = share::webAddress(url);
    if (!address) {
        engine::log("share: an address that is not a web page is refused");
        return;
    }
    // Tested left to right, so no process is started without a session or an opener. True from
    // start() means launched, not opened: a later failure reaches showAddress through
    // serviceFrame.
    if (!hasSession() || !opener_.isAvailable() || !opener_.start(*address, kWeb)) showAddress(*address);
}

void DesktopHost::openEmail(const std::string& to, const std::string& subject, const std::string& body) {
    const std::string address = share::mailtoAddress(to, subject, body);
    if (!hasSession() || !opener_.start(address, kMail)) ShareInterface::sharedShare()->noEmailNSAlert();
}

bool DesktopHost::canSendEmail() {
    return hasSession() && opener_.isAvailable() && !mailFailed_;
}

void DesktopHost::noEmailNSAlert(const std::string& title, const std::string& text, const std::string&) {
    hostnotices::showMessage(title, text);
}

// A page the desktop could not open: the player can paste it where they like.
void DesktopHost::showAddress(const std::string& address) {
    engine::setClipboardText(address);
    hostnotices::showMessage(gLocalizedString("HostNoBrowserTitle"),
                             texts::formatText(gLocalizedString("HostNoBrowserText"), {address}));
}

void DesktopHost::serviceFrame(float dt) {
    for (const Opener::Answer& answer : opener_.poll()) {
        if (answer.succeeded) {
            // An opened web page clears it too. Answers are taken in order, so a failed mail
            // followed by an opened page in the same poll leaves mail enabled.
            mailFailed_ = false;  // the opener works again
            continue;
        }
        if (answer.tag == kMail) {
            mailFailed_ = true;
            ShareInterface::sharedShare()->noEmailNSAlert();
        } else {
            showAddress(answer.address);
        }
    }
    WithPeerLink<LocalServicesHost>::serviceFrame(dt);
}

// ---- analytics ----

std::string DesktopHost::analyticsLine(const std::string& name, long long epochSeconds) {
    const std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm utc{};
    // UTC whatever the machine's time zone: 0 gives 1970-01-01T00:00:00Z, 20 characters and the
    // terminator.
    gmtime_r(&t, &utc);
    char time[32];
    std::strftime(time, sizeof time, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::string escaped;
    for (unsigned char c : name) {
        if (c == '"' || c == '\\') {
            escaped += '\\';
            escaped += static_cast<char>(c);
        } else if (c < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", c);
            escaped += code;
        } else {
            escaped += static_cast<char>(c);
        }
    }
    return std::string("{\"time\":\"") + time + "\",\"name\":\"" + escaped + "\"}\n";
}

// Returns true even when nothing was written. After one failure analyticsFailed_ stays set, so the
// file is not tried again by this host.
bool DesktopHost::flurryLogEvent(const std::string& name) {
    const std::string& path = bridgeSettings().analyticsLog;
    if (path.empty() || analyticsFailed_) return true;
    const std::string line = analyticsLine(name, static_cast<long long>(engine::Random::time()));
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    // A single write with O_APPEND puts the line at the end of the file; a short count is a
    // failure just like a failed open.
    const bool written = fd >= 0 && write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    if (fd >= 0) close(fd);
    if (!written) {
        // Said once; the game goes on without counting.
        engine::log("analytics: cannot write to the file of %s; no more events are counted",
                    BridgeSettings::kAnalyticsLogName);
        analyticsFailed_ = true;
    }
    return true;
}

}  // namespace bridge
