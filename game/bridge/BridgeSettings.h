#pragma once
// The two values of the host bridge that depend on where the game is deployed:
// the API key of the adaptive-difficulty service (40 characters) and the host
// of the audience-measurement service. They are never written in the code:
// each is read from the environment, else from the file "settings.conf" in the
// data folder (the user-defaults folder), else it takes a placeholder that
// makes the services answer nothing useful.
//
//   ZORM_BLU_API_KEY     the 40-character key passed to the service's initWithKey
//   ZORM_AUDIENCE_HOST   host name (optionally ":port") of the audience-measurement service
//   ZORM_ANALYTICS_LOG   a file where the desktop counts the analytics events (none by default)
//   ZORM_WEB_ADDRESS     the maker's web site, opened by the share screen and named in the credits
//   ZORM_NEWSLETTER_ADDRESS  the mail address the newsletter subscription is sent to
//   ZORM_TEAM_NAME       the team named in the credits
//   ZORM_DUO_SERVER      the duo server of the internet link, one WebSocket address
//                        or several separated by commas (bridge/DuoServerAddress.h);
//                        its default is fictional and never shown: no server answers
//   ZORM_DUO_AUTHORITIES a file of certificate authorities (PEM) the desktop trusts for a
//                        wss:// duo server besides the system's: a private server's own
//
// The last three are shown to the player only when they are set: without them
// the share screen offers no web site or newsletter and the credits name no
// team or address (their defaults are plainly fictional and never shown).
//
// The file holds lines "NAME=VALUE" with the same names; blank lines and lines
// starting with '#' are skipped. A value that is not acceptable (a key that is
// not 40 printable characters, a host that is not a host name) is refused with
// a log line that names the setting but never shows the value.
#include <functional>
#include <string>

namespace bridge {

struct BridgeSettings {
    static constexpr const char* kPlaceholderApiKey = "0000000000000000000000000000000000000000";
    static constexpr const char* kPlaceholderAudienceHost = "audience.example.invalid";
    static constexpr const char* kApiKeyName = "ZORM_BLU_API_KEY";
    static constexpr const char* kAudienceHostName = "ZORM_AUDIENCE_HOST";
    static constexpr const char* kAnalyticsLogName = "ZORM_ANALYTICS_LOG";
    static constexpr const char* kPlaceholderWebAddress = "www.zorm.example.invalid";
    static constexpr const char* kPlaceholderNewsletterAddress = "lettre@zorm.example.invalid";
    static constexpr const char* kPlaceholderTeamName = "ZORM";
    static constexpr const char* kWebAddressName = "ZORM_WEB_ADDRESS";
    static constexpr const char* kNewsletterAddressName = "ZORM_NEWSLETTER_ADDRESS";
    static constexpr const char* kTeamNameName = "ZORM_TEAM_NAME";
    static constexpr const char* kDuoServerName = "ZORM_DUO_SERVER";
    static constexpr const char* kPlaceholderDuoServer = "wss://duo.zorm.example.invalid/duo";
    static constexpr const char* kDuoAuthoritiesName = "ZORM_DUO_AUTHORITIES";
    static constexpr const char* kFileName = "settings.conf";
    static constexpr int kApiKeyLength = 40;

    std::string bluApiKey = kPlaceholderApiKey;
    std::string audienceHost = kPlaceholderAudienceHost;
    bool apiKeyIsPlaceholder = true;
    std::string analyticsLog;  // empty: no event is written anywhere
    // The maker's addresses and name; each flag says whether it was set (and is shown).
    std::string webAddress = kPlaceholderWebAddress;
    std::string newsletterAddress = kPlaceholderNewsletterAddress;
    std::string teamName = kPlaceholderTeamName;
    bool webAddressSet = false, newsletterAddressSet = false, teamNameSet = false;
    // The duo server's addresses, as the setting gives them (checked by duoserver::parseList).
    std::string duoServer = kPlaceholderDuoServer;
    bool duoServerSet = false;
    std::string duoAuthorities;  // empty: the system's authorities alone

    // The address the audience-measurement call passes to the host.
    std::string mediaURL() const;

    // Reads the settings: `getenv` answers a variable's value (nullptr when it
    // is not set), `fileText` is the content of the settings file ("" when there is none).
    static BridgeSettings read(const std::function<const char*(const char*)>& getenv,
                               const std::string& fileText);

    static bool isAcceptableApiKey(const std::string& key);
    static bool isAcceptableHost(const std::string& host);
    // A web address: a host name, optionally after "http://" or "https://" and before a path of
    // printable characters without spaces or quotes.
    static bool isAcceptableWebAddress(const std::string& address);
    // A mail address: a local part of letters, digits and . _ + -, an "@" and a host name.
    static bool isAcceptableMailAddress(const std::string& address);
    // A name to show: 1 to 40 bytes, no control character, no line break.
    static bool isAcceptableName(const std::string& name);
};

// The settings of this run: read on first use from the process environment and
// from the settings file in the data folder.
const BridgeSettings& bridgeSettings();
// Reads them again (the data folder or the environment changed; tests).
void reloadBridgeSettings();

}  // namespace bridge
