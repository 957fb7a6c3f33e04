// The share screen: each card's button reaches the host's share bridge with
// the texts of the texts file and the addresses the deployment sets (the web
// site and the newsletter are offered only then), and the menu button and the
// back key lead back.
#include <cstdlib>

#include "../menu/MenuFixture.h"
#include "bridge/BridgeSettings.h"
#include "shell/ShareScene.h"

using menutest::MenuTest;

namespace {

class ShareSceneTest : public MenuTest {
  protected:
    // The buttons below the mail, web-site and newsletter cards.
    static void tapWay(int i) {
        engine::Driver::tap(160.0f + 320.0f * static_cast<float>(i), 90);
        engine::Driver::frames(1);
    }
    static std::string mail(const std::string& to, const std::string& subjectKey,
                            const std::string& bodyKey) {
        return "openEmail(" + to + "," + gLocalizedString(subjectKey) + "," + gLocalizedString(bodyKey) + ")";
    }
};

}  // namespace

TEST_F(ShareSceneTest, EachWayOfSharingReachesTheHostWithTheDeploymentsAddresses) {
    setenv("ZORM_WEB_ADDRESS", "www.zorm.example.fr", 1);
    setenv("ZORM_NEWSLETTER_ADDRESS", "lettre@zorm.example.fr", 1);
    bridge::reloadBridgeSettings();
    showScene(ShareScene::scene());
    EXPECT_TRUE(onScreen(findText("ShareSceneTitle")));
    for (const char* card :
         {"GFX/PARTAGE/ct_mail.png", "GFX/PARTAGE/ct_qvk_site.png", "GFX/PARTAGE/ct_newsletter.png"})
        EXPECT_TRUE(onScreen(findSprite(card))) << card;
    screenshot("share.png");
    hostCalls.clear();

    tapWay(0);
    EXPECT_EQ(
        takeHostCalls("openEmail"),
        std::vector<std::string>{"openEmail(," + gLocalizedString("ShareSceneMailFriendSubject") + "," +
                                 gLocalizedString("ShareSceneMailFriendBody") + "\nwww.zorm.example.fr)"});
    tapWay(1);
    EXPECT_EQ(takeHostCalls("openURL"), std::vector<std::string>{"openURL(www.zorm.example.fr)"});
    tapWay(2);
    EXPECT_EQ(takeHostCalls("openEmail"),
              std::vector<std::string>{
                  mail("lettre@zorm.example.fr", "ShareSceneMailNewsSubject", "ShareSceneMailNewsBody")});
    // The host is asked before each mail; it can send mail: no alert, nothing else asked.
    EXPECT_EQ(takeHostCalls("canSendEmail"), (std::vector<std::string>{"canSendEmail()", "canSendEmail()"}));
    EXPECT_EQ(hostCalls, std::vector<std::string>{});
    // The screen stays for another share.
    EXPECT_EQ(runningScreen(), "ShareScene");
    unsetenv("ZORM_WEB_ADDRESS");
    unsetenv("ZORM_NEWSLETTER_ADDRESS");
    bridge::reloadBridgeSettings();
}

TEST_F(ShareSceneTest, WithoutAddressesOnlyTheMailToAFriendIsOffered) {
    bridge::reloadBridgeSettings();
    showScene(ShareScene::scene());
    EXPECT_TRUE(onScreen(findSprite("GFX/PARTAGE/ct_mail.png")));
    EXPECT_EQ(findSprite("GFX/PARTAGE/ct_mail.png")->getPosition(), engine::Vec2(480, 280));
    EXPECT_EQ(findSprite("GFX/PARTAGE/ct_qvk_site.png"), nullptr);
    EXPECT_EQ(findSprite("GFX/PARTAGE/ct_newsletter.png"), nullptr);
    hostCalls.clear();
    engine::Driver::tap(480, 90);
    engine::Driver::frames(1);
    // The friend's mail names no address.
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"canSendEmail()", mail("", "ShareSceneMailFriendSubject",
                                                                          "ShareSceneMailFriendBody")}));
}

TEST_F(ShareSceneTest, TheMenuButtonAndTheBackKeyLeadToTheMainMenu) {
    showScene(ShareScene::scene());
    tapButton(button("GFX/COMMON/bt_menu"));
    EXPECT_EQ(runningScreen(), "MainMenuScene");
    showScene(ShareScene::scene());
    engine::Driver::back();
    engine::Driver::frames(1);
    EXPECT_EQ(runningScreen(), "MainMenuScene");
}
