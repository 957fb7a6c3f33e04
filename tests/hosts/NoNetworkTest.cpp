// No call of the desktop host reaches the network: the network calls of the C
// library are counted while the game asks the host for every service it has,
// and the analytics events land in the setting's file only when it names one.
#include <dlfcn.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>

#include "DesktopHostFixture.h"
#include "bridge/AchievementInterface.h"
#include "bridge/AnalyticsInterface.h"
#include "bridge/MultipeerConnectivityInterface.h"
#include "bridge/ShareInterface.h"
#include "bridge/askbluai_Interface.h"
#include "shell/MainMenuScene.h"

namespace {
std::atomic<int> gNetworkCalls{0};

template <typename F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
}  // namespace

// Stand-ins for the C library's: counted, then passed on.
extern "C" int socket(int domain, int type, int protocol) {
    if (domain != AF_UNIX) ++gNetworkCalls;
    return next<int (*)(int, int, int)>("socket")(domain, type, protocol);
}
extern "C" int connect(int fd, const struct sockaddr* address, socklen_t length) {
    if (address && address->sa_family != AF_UNIX) ++gNetworkCalls;
    return next<int (*)(int, const struct sockaddr*, socklen_t)>("connect")(fd, address, length);
}
extern "C" int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints,
                           struct addrinfo** result) {
    ++gNetworkCalls;
    return next<int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**)>("getaddrinfo")(
        node, service, hints, result);
}

using desktoptest::DesktopHostTest;
namespace fs = std::filesystem;

TEST_F(DesktopHostTest, NoHostCallReachesTheNetwork) {
    const fs::path events = dir_ / "events.jsonl";
    setenv("ZORM_ANALYTICS_LOG", events.c_str(), 1);
    bridge::reloadBridgeSettings();
    showScene(MainMenuScene::scene());
    // The start's analytics, before the count: the menu's event was the last.
    gNetworkCalls = 0;

    AnalyticsInterface* analytics = AnalyticsInterface::SharedAnalytics();
    analytics->logAnalyticEvent("START_SESSION_FULL");
    analytics->callMediaURL();
    askbluai_Interface* blu = askbluai_Interface::getInstance();
    blu->initWithKey(true);
    blu->stageStarted("Letters_04");
    blu->askBLUDiff("Letters_04");
    EXPECT_EQ(blu->getBLUDiff(), 0);
    blu->stageEnded(askbluai_Result_Won, askbluai_How_Wide, askbluai_Helped_ShortTime);
    AchievementInterface* achievements = AchievementInterface::sharedAchievements();
    achievements->initAchievement();
    achievements->submitAchievement("ZORM_CLA_MOT_9_LETTRES_EN_60");
    ShareInterface* share = ShareInterface::sharedShare();
    share->openURL("https://www.zorm.example.fr/");
    share->openEmail("a@b.fr", "sujet", "texte");
    share->end();
    MultipeerConnectivityInterface* link = MultipeerConnectivityInterface::sharedMultipeerConnectivity();
    link->initNewSession();
    link->connectToDevice();
    EXPECT_FALSE(link->isConnected());
    link->sendUserInfo("Léa", 3);
    link->sendLongestWord("ordinateur");
    link->disconnectDevice();
    achievements->openAchievement();
    waitForOpener(2);
    engine::Driver::wait(1);

    EXPECT_EQ(gNetworkCalls.load(), 0);
    // The opener had the two addresses, nothing else (two processes: in either order).
    std::vector<std::string> opened = openerCalls();
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (std::vector<std::string>{"https://www.zorm.example.fr/",
                                                "mailto:a@b.fr?subject=sujet&body=texte"}));

    // Each event one line of the file, with the game's time; nothing for the audience call.
    std::vector<std::string> lines;
    std::ifstream in(events);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"({"time":"2025-12-22T10:40:00Z","name":"OUVRIR_ECRAN_MENU"})",
                         R"({"time":"2025-12-22T10:40:00Z","name":"START_SESSION_FULL"})",
                     }));
    EXPECT_EQ(bridge::DesktopHost::analyticsLine("a\"b\\c\n", 0),
              "{\"time\":\"1970-01-01T00:00:00Z\",\"name\":\"a\\\"b\\\\c\\u000a\"}\n");
}

TEST_F(DesktopHostTest, WithoutTheSettingNoEventIsWritten) {
    unsetenv("ZORM_ANALYTICS_LOG");
    bridge::reloadBridgeSettings();
    const auto before = std::distance(fs::recursive_directory_iterator(dir_), {});
    showScene(MainMenuScene::scene());
    AnalyticsInterface::SharedAnalytics()->logAnalyticEvent("DUO_START_FULL");
    store()->flush();
    // The store was there already; nothing else appeared in the test's folder.
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(dir_), {}), before);

    // A file that cannot be written is said once, and the game goes on.
    setenv("ZORM_ANALYTICS_LOG", (dir_ / "no-such-folder" / "events").c_str(), 1);
    bridge::reloadBridgeSettings();
    testing::internal::CaptureStderr();
    AnalyticsInterface::SharedAnalytics()->logAnalyticEvent("DUO_START_FULL");
    AnalyticsInterface::SharedAnalytics()->logAnalyticEvent("DUO_START_FULL");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "analytics: cannot write to the file of ZORM_ANALYTICS_LOG; no more events are counted\n");
}
