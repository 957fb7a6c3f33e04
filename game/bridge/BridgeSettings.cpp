/*
 * Loads the deployment settings, checks them and keeps one shared copy for the process. The first
 * call of bridgeSettings triggers a load: the settings file is read and split into names and
 * values, then each setting is looked up in the environment and the file. Most values must pass a
 * check before they replace the default in the struct, and a refused one leaves the other settings
 * untouched. A reload builds a complete new object and swaps it in for the old one.
 */
#include "bridge/BridgeSettings.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>

#include "bridge/DuoServerAddress.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

namespace bridge {
namespace {

// Carriage return counts as a space, so files with Windows line ends read the same. Text made only
// of spaces gives an empty string.
std::string trim(const std::string& s) {
    const char* spaces = " \t\r";
    std::size_t first = s.find_first_not_of(spaces);
    if (first == std::string::npos) return {};
    std::size_t last = s.find_last_not_of(spaces);
    return s.substr(first, last - first + 1);
}

// Each line is split at its first '=', so a value may hold more of them: " A = b=c " gives "A"
// with "b=c". When a name is repeated, the last line wins. A '#' further along a line is part of
// the value.
std::map<std::string, std::string> parseSettingsFile(const std::string& text) {
    std::map<std::string, std::string> values;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        std::size_t equal = line.find('=');
        if (equal == std::string::npos) continue;
        values[trim(line.substr(0, equal))] = trim(line.substr(equal + 1));
    }
    return values;
}

// The value of a setting: the environment first, then the file. Empty when neither has one.
std::string lookup(const char* name, const std::function<const char*(const char*)>& getenv,
                   const std::map<std::string, std::string>& file) {
    // A variable set to an empty string counts as not set, so it can't blank out a value from the
    // file. Environment values are not trimmed, unlike those of the file.
    if (getenv) {
        if (const char* value = getenv(name); value && *value) return value;
    }
    auto it = file.find(name);
    return it == file.end() ? std::string() : it->second;
}

// The settings file: a few lines. What is not a regular file of a bounded
// size (a FIFO, a device) is taken as missing, never waited on.
std::string readFile(const std::string& path) {
    // The bound is 64 KiB (65536 bytes). Other failed reads also give an empty text, but without a
    // log line here.
    engine::FileRead read = engine::readRegularFile(path, std::size_t{64} << 10);
    if (read.status == engine::FileRead::Outcome::NotRegular ||
        read.status == engine::FileRead::Outcome::TooLarge)
        engine::log("settings: %s: %s; taken as missing", path.c_str(), read.reason.c_str());
    return read.ok() ? read.data : std::string();
}

// Null until the first load. Being local to the function, the pointer is set up on the first call,
// whatever the order in which other static objects start.
std::unique_ptr<BridgeSettings>& current() {
    static std::unique_ptr<BridgeSettings> settings;
    return settings;
}

}  // namespace

std::string BridgeSettings::mediaURL() const {
    return "https://" + audienceHost + "/mediametrie/ZORM/android";
}

bool BridgeSettings::isAcceptableApiKey(const std::string& key) {
    if (key.size() != static_cast<std::size_t>(kApiKeyLength)) return false;
    // Accepts '!' to '~', so spaces are refused, and so are bytes above 0x7F, whether char is
    // signed or not.
    for (char c : key)
        if (c <= ' ' || c > '~') return false;
    return true;
}

bool BridgeSettings::isAcceptableHost(const std::string& host) {
    // A host name (letters, digits, dots and hyphens, no empty label), with an optional port.
    std::string name = host;
    std::size_t colon = host.find(':');
    if (colon != std::string::npos) {
        std::string port = host.substr(colon + 1);
        // The length and digit checks come before std::stoi, so it sees at most 99999 and can't
        // throw. A second colon fails the digit check.
        if (port.empty() || port.size() > 5) return false;
        for (char c : port)
            if (c < '0' || c > '9') return false;
        if (std::stoi(port) == 0 || std::stoi(port) > 65535) return false;
        name = host.substr(0, colon);
    }
    if (name.empty() || name.size() > 253 || name.front() == '.' || name.back() == '.') return false;
    // Starting as if after a dot makes a leading hyphen fail like one that opens a later label.
    // "a-b.c" passes, while "a..b", "-a" and "a-.b" are refused.
    char previous = '.';
    for (char c : name) {
        bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum && c != '.' && c != '-') return false;
        if (c == '.' && (previous == '.' || previous == '-')) return false;
        if (c == '-' && previous == '.') return false;
        previous = c;
    }
    return true;
}

bool BridgeSettings::isAcceptableWebAddress(const std::string& address) {
    std::string rest = address;
    for (const char* scheme : {"https://", "http://"})
        if (rest.rfind(scheme, 0) == 0) rest = rest.substr(std::string(scheme).size());
    const std::size_t slash = rest.find('/');
    const std::string host = rest.substr(0, slash);
    if (!isAcceptableHost(host)) return false;
    if (slash == std::string::npos) return true;
    for (char c : rest.substr(slash))
        if (c <= ' ' || c > '~' || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\') return false;
    return true;
}

bool BridgeSettings::isAcceptableMailAddress(const std::string& address) {
    const std::size_t at = address.find('@');
    // The position of '@' is also the length of the local part, so that part has 1 to 64 bytes.
    if (at == std::string::npos || at == 0 || at > 64) return false;
    for (char c : address.substr(0, at)) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum && c != '.' && c != '_' && c != '+' && c != '-') return false;
    }
    const std::string host = address.substr(at + 1);
    // isAcceptableHost allows a port, so the colon is ruled out here. A second '@' ends up in the
    // host and fails there.
    return host.find(':') == std::string::npos && isAcceptableHost(host);
}

bool BridgeSettings::isAcceptableName(const std::string& name) {
    if (name.empty() || name.size() > 40) return false;
    // The cast keeps UTF-8 bytes from 0x80 up from comparing as negative, so accented letters
    // pass. They count as several bytes towards the limit of 40.
    for (char c : name)
        if (static_cast<unsigned char>(c) < ' ' || c == 0x7F) return false;
    return true;
}

BridgeSettings BridgeSettings::read(const std::function<const char*(const char*)>& getenv,
                                    const std::string& fileText) {
    BridgeSettings settings;
    const std::map<std::string, std::string> file = parseSettingsFile(fileText);

    std::string key = lookup(kApiKeyName, getenv, file);
    if (!key.empty()) {
        if (isAcceptableApiKey(key)) {
            // The key and its flag change together, so the flag stays true exactly while the
            // placeholder is in use.
            settings.bluApiKey = key;
            settings.apiKeyIsPlaceholder = false;
        } else {
            // The value is a secret: say only that it was refused.
            engine::log("bridge settings: %s is not %d printable characters; the placeholder key is used",
                        kApiKeyName, kApiKeyLength);
        }
    }

    std::string host = lookup(kAudienceHostName, getenv, file);
    if (!host.empty()) {
        if (isAcceptableHost(host))
            settings.audienceHost = host;
        else
            engine::log("bridge settings: %s is not a host name; the placeholder host is used",
                        kAudienceHostName);
    }

    settings.analyticsLog = lookup(kAnalyticsLogName, getenv, file);

    // The maker's addresses and name: taken when acceptable, else the fictional default, not shown.
    struct Shown {
        const char* name;
        bool (*acceptable)(const std::string&);
        std::string* value;
        bool* set;
    };
    // Each row ties a name and a check to the two fields they fill. The pointers lead into the
    // local settings object, so the table must be used before it is returned.
    const Shown shown[] = {
        {kWebAddressName, &isAcceptableWebAddress, &settings.webAddress, &settings.webAddressSet},
        {kNewsletterAddressName, &isAcceptableMailAddress, &settings.newsletterAddress,
         &settings.newsletterAddressSet},
        {kTeamNameName, &isAcceptableName, &settings.teamName, &settings.teamNameSet},
    };
    for (const Shown& s : shown) {
        const std::string value = lookup(s.name, getenv, file);
        if (value.empty()) continue;
        if (s.acceptable(value)) {
            *s.value = value;
            *s.set = true;
        } else {
            engine::log("bridge settings: %s is not acceptable; it is not shown", s.name);
        }
    }

    const std::string duoServer = lookup(kDuoServerName, getenv, file);
    if (!duoServer.empty()) {
        // The list is parsed only to check it; the text is stored as given.
        if (!duoserver::parseList(duoServer).empty()) {
            settings.duoServer = duoServer;
            settings.duoServerSet = true;
        } else {
            engine::log(
                "bridge settings: %s is not a list of ws:// or wss:// addresses; the connected duo has no "
                "server",
                kDuoServerName);
        }
    }
    settings.duoAuthorities = lookup(kDuoAuthoritiesName, getenv, file);
    return settings;
}

// The reference is valid until the next reloadBridgeSettings, which destroys the object behind it,
// so callers shouldn't hold it across a reload.
const BridgeSettings& bridgeSettings() {
    if (!current()) reloadBridgeSettings();
    return *current();
}

void reloadBridgeSettings() {
    // The folder is asked for on each load, so a changed data folder takes effect at the next
    // reload.
    std::string path = engine::UserDefault::storageDirectory() + "/" + BridgeSettings::kFileName;
    current() = std::make_unique<BridgeSettings>(
        BridgeSettings::read([](const char* name) { return std::getenv(name); }, readFile(path)));
}

}  // namespace bridge
