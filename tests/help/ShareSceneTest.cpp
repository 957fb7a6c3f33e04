// The share screen: each card's button reaches the host's share bridge with
// the texts of the texts file, and the menu button and back key lead back.
#include "../menu/MenuFixture.h"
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

TEST_F(ShareSceneTest, EachWayOfSharingReachesTheHost) {
    showScene(ShareScene::scene());
    EXPECT_TRUE(onScreen(findText("ShareSceneTitle")));
    for (const char* card :
         {"GFX/PARTAGE/ct_mail.png", "GFX/PARTAGE/ct_qvk_site.png", "GFX/PARTAGE/ct_newsletter.png"})
        EXPECT_TRUE(onScreen(findSprite(card))) << card;
    screenshot("share.png");
    hostCalls.clear();

    tapWay(0);
    EXPECT_EQ(takeHostCalls("openEmail"),
              std::vector<std::string>{mail("", "ShareSceneMailFriendSubject", "ShareSceneMailFriendBody")});
    tapWay(1);
    EXPECT_EQ(takeHostCalls("openURL"), std::vector<std::string>{"openURL(www.qvk.fr)"});
    tapWay(2);
    EXPECT_EQ(takeHostCalls("openEmail"),
              std::vector<std::string>{
                  mail("newsletter@qvk.fr", "ShareSceneMailNewsSubject", "ShareSceneMailNewsBody")});
    // The host is asked before each mail; it can send mail: no alert, nothing else asked.
    EXPECT_EQ(takeHostCalls("canSendEmail"), (std::vector<std::string>{"canSendEmail()", "canSendEmail()"}));
    EXPECT_EQ(hostCalls, std::vector<std::string>{});
    // The screen stays for another share.
    EXPECT_EQ(runningScreen(), "ShareScene");
}

TEST_F(ShareSceneTest, AnAddressMissingFromTheTextsIsPassedAsItsKey) {
    checkMissingContent = false;
    LocalizedStringMap* texts = context()->getLocalizedstring();
    texts->erase("ShareSceneQVKURL");
    texts->erase("ShareSceneMailNewsDest");
    showScene(ShareScene::scene());
    hostCalls.clear();
    tapWay(1);
    tapWay(2);
    EXPECT_EQ(hostCalls,
              (std::vector<std::string>{
                  "openURL(ShareSceneQVKURL)",
                  "canSendEmail()",
                  mail("ShareSceneMailNewsDest", "ShareSceneMailNewsSubject", "ShareSceneMailNewsBody"),
              }));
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
