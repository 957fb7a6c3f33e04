#include <sys/stat.h>
// The host bridge where there is no Java host (the desktop), and its settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "bridge/AchievementInterface.h"
#include "bridge/AnalyticsInterface.h"
#include "bridge/BridgeSettings.h"
#include "bridge/MultipeerConnectivityInterface.h"
#include "bridge/ShareInterface.h"
#include "bridge/askbluai_Interface.h"
#include "engine/UserDefault.h"

using bridge::BridgeSettings;

namespace {

TEST(BridgeWithoutHost, EveryCallIsSkippedAndQueriesAnswerNothing) {
    askbluai_Interface* blu = askbluai_Interface::getInstance();
    blu->initWithKey(true);
    blu->stageStarted("Numbers_Train");
    blu->askBLUDiff("Numbers_03");
    EXPECT_EQ(blu->getBLUDiff(), 0);
    blu->stageEnded(askbluai_Result_Abandoned, askbluai_How_Normal, askbluai_Helped_NoTimeLimit);
    askbluai_Interface::end();
    AnalyticsInterface::SharedAnalytics()->logAnalyticEvent("START_SESSION_FULL");
    AnalyticsInterface::end();

    EXPECT_FALSE(AchievementInterface::sharedAchievements()->achievementsAvailable());
    EXPECT_TRUE(ShareInterface::sharedShare()->canSendEmail());
    MultipeerConnectivityInterface* link = MultipeerConnectivityInterface::sharedMultipeerConnectivity();
    link->connectToDevice();
    EXPECT_FALSE(link->isConnected());
    EXPECT_FALSE(link->userInfoReceived);
    EXPECT_EQ(link->peerGameInfo[6], 0);
}

// One row: environment and file go in, the other fields are what must come out. The environment is
// a map so that an unset variable (no entry) and an empty one stay two different inputs.
struct SettingsCase {
    const char* what;
    std::map<std::string, std::string> environment;
    std::string file;
    std::string key, host;
    // Concerns the key alone. The two rows with a refused host expect true because they supply no
    // key, not because of the host.
    bool placeholderKey;
};

TEST(BridgeSettingsTest, EnvironmentThenFileThenPlaceholder) {
    // Both keys are 40 characters (26 + 10 + 4). The row with a space takes 39 of them plus the
    // space, so its length is right and only the space can cause the refusal.
    const std::string key1 = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    const std::string key2 = "ZYXWVUTSRQPONMLKJIHGFEDCBA9876543210abcd";
    const SettingsCase cases[] = {
        {"nothing set",
         {},
         "",
         BridgeSettings::kPlaceholderApiKey,
         BridgeSettings::kPlaceholderAudienceHost,
         true},
        {"from the file",
         {},
         "# deployment\nZORM_BLU_API_KEY = " + key1 + "\nZORM_AUDIENCE_HOST=stats.example.fr\n",
         key1,
         "stats.example.fr",
         false},
        {"the environment wins",
         {{"ZORM_BLU_API_KEY", key2}, {"ZORM_AUDIENCE_HOST", "audience.example.org:8443"}},
         "ZORM_BLU_API_KEY=" + key1 + "\nZORM_AUDIENCE_HOST=stats.example.fr\n",
         key2,
         "audience.example.org:8443",
         false},
        {"an empty variable leaves the file its say",
         {{"ZORM_BLU_API_KEY", ""}},
         "ZORM_BLU_API_KEY=" + key1,
         key1,
         BridgeSettings::kPlaceholderAudienceHost,
         false},
        {"a key of the wrong length",
         {{"ZORM_BLU_API_KEY", "short-secret"}},
         "",
         BridgeSettings::kPlaceholderApiKey,
         BridgeSettings::kPlaceholderAudienceHost,
         true},
        {"a key with a space",
         {{"ZORM_BLU_API_KEY", key1.substr(0, 39) + " "}},
         "",
         BridgeSettings::kPlaceholderApiKey,
         BridgeSettings::kPlaceholderAudienceHost,
         true},
        {"a host that would change the address",
         {{"ZORM_AUDIENCE_HOST", "evil.example/x?"}},
         "",
         BridgeSettings::kPlaceholderApiKey,
         BridgeSettings::kPlaceholderAudienceHost,
         true},
        {"a host with a bad port",
         {{"ZORM_AUDIENCE_HOST", "stats.example.fr:99999"}},
         "",
         BridgeSettings::kPlaceholderApiKey,
         BridgeSettings::kPlaceholderAudienceHost,
         true},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Stands in for the C function of the same name, so the real environment plays no part.
        // The returned pointer refers to text inside the row, which outlives the call to read.
        auto getenv = [&c](const char* name) -> const char* {
            auto it = c.environment.find(name);
            return it == c.environment.end() ? nullptr : it->second.c_str();
        };
        // Googletest allows one stderr capture at a time, so each one is closed by
        // GetCapturedStderr before the next row opens another.
        testing::internal::CaptureStderr();
        const BridgeSettings s = BridgeSettings::read(getenv, c.file);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(s.bluApiKey, c.key);
        EXPECT_EQ(s.audienceHost, c.host);
        EXPECT_EQ(s.apiKeyIsPlaceholder, c.placeholderKey);
        EXPECT_EQ(s.mediaURL(), "https://" + c.host + "/mediametrie/ZORM/android");
        // A refused value is named, never shown.
        for (const auto& [name, value] : c.environment)
            if (!value.empty()) {
                // Accepted values are searched for as well as refused ones. Empty ones are left
                // out because find("") matches at position 0 and would fail the check.
                EXPECT_EQ(log.find(value), std::string::npos) << log;
            }
    }
    EXPECT_EQ(std::string(BridgeSettings::kPlaceholderApiKey).size(), 40u);
}

TEST(BridgeSettingsTest, TheMakersAddressesAndNameAreShownOnlyWhenSetAndAcceptable) {
    struct Case {
        const char* name;
        std::string value;
        bool taken;
    };
    const Case cases[] = {
        {"ZORM_WEB_ADDRESS", "www.zorm.fr", true},
        {"ZORM_WEB_ADDRESS", "https://jeux.example.fr/zorm?from=app", true},
        {"ZORM_WEB_ADDRESS", "javascript:alert(1)", false},
        {"ZORM_WEB_ADDRESS", "https://example.fr/a b", false},
        {"ZORM_WEB_ADDRESS", "https://example.fr/\"onload", false},
        {"ZORM_NEWSLETTER_ADDRESS", "lettre@zorm.fr", true},
        {"ZORM_NEWSLETTER_ADDRESS", "first.last+zorm@mail.example.org", true},
        {"ZORM_NEWSLETTER_ADDRESS", "lettre@zorm.fr?cc=x@y.fr", false},
        {"ZORM_NEWSLETTER_ADDRESS", "@zorm.fr", false},
        {"ZORM_NEWSLETTER_ADDRESS", "lettre", false},
        {"ZORM_TEAM_NAME", "l’équipe ZORM", true},
        {"ZORM_TEAM_NAME", "deux\nlignes", false},
        {"ZORM_TEAM_NAME", std::string(41, 'x'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        testing::internal::CaptureStderr();
        auto getenv = [&c](const char* name) {
            return std::string(name) == c.name ? c.value.c_str() : nullptr;
        };
        const BridgeSettings s = BridgeSettings::read(getenv, "");
        testing::internal::GetCapturedStderr();
        const std::string name = c.name;
        const bool web = name == "ZORM_WEB_ADDRESS", mail = name == "ZORM_NEWSLETTER_ADDRESS";
        const bool set = web ? s.webAddressSet : mail ? s.newsletterAddressSet : s.teamNameSet;
        const std::string value = web ? s.webAddress : mail ? s.newsletterAddress : s.teamName;
        EXPECT_EQ(set, c.taken);
        EXPECT_EQ(value, c.taken ? c.value
                         : web   ? BridgeSettings::kPlaceholderWebAddress
                         : mail  ? BridgeSettings::kPlaceholderNewsletterAddress
                                 : BridgeSettings::kPlaceholderTeamName);
    }
    // Nothing set: nothing shown, the fictional defaults stay behind.
    const BridgeSettings none = BridgeSettings::read(nullptr, "");
    EXPECT_FALSE(none.webAddressSet || none.newsletterAddressSet || none.teamNameSet);
}

TEST(BridgeSettingsTest, ReadFromTheDataFolderOfTheRun) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zorm-settings-XXXXXX").string();
    // mkdtemp replaces the six X in place, so pattern holds the real folder name from here on.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    engine::UserDefault::setStorageDirectory(pattern);
    // The unnamed stream is closed at the end of this statement, so the line is on disk before the
    // reload.
    std::ofstream(pattern + "/settings.conf") << "ZORM_AUDIENCE_HOST=mesure.example.fr\n";
    // The environment wins over the file, so a variable inherited from the shell would hide the
    // host written above.
    unsetenv("ZORM_AUDIENCE_HOST");
    bridge::reloadBridgeSettings();
    EXPECT_EQ(bridge::bridgeSettings().mediaURL(), "https://mesure.example.fr/mediametrie/ZORM/android");
    // A FIFO in place of the file is taken as no file, at once.
    std::filesystem::remove(pattern + "/settings.conf");
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here: a plain
    // open would hang the test. The regular file is removed first because mkfifo fails on an
    // existing path.
    ASSERT_EQ(::mkfifo((pattern + "/settings.conf").c_str(), 0600), 0);
    bridge::reloadBridgeSettings();
    // The host from the first reload must not survive a reload that finds no file.
    EXPECT_EQ(bridge::bridgeSettings().audienceHost, BridgeSettings::kPlaceholderAudienceHost);
    std::filesystem::remove_all(pattern);
    bridge::reloadBridgeSettings();
    EXPECT_EQ(bridge::bridgeSettings().audienceHost, BridgeSettings::kPlaceholderAudienceHost);
}

}  // namespace
