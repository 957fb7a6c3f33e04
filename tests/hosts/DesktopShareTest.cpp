// The share screen with the desktop host: each button reaches the desktop's
// opener with its address; without an opener that works, or without a
// desktop session, the game says so itself.
#include "DesktopHostFixture.h"
#include "bridge/ShareInterface.h"
#include "engine/Clipboard.h"
#include "shell/ShareScene.h"

using desktoptest::DesktopHostTest;

namespace {

class DesktopShareTest : public DesktopHostTest {
  protected:
    // The buttons below the mail, web-site and newsletter cards.
    static void tapWay(int i) {
        engine::Driver::tap(160.0f + 320.0f * static_cast<float>(i), 90);
        engine::Driver::frames(1);
    }
    static std::string friendMail() {
        return "mailto:?subject=Je%20te%20conseille%20ZORM%E2%80%AF%21&body=Salut%E2%80%AF%21%0D%0A%0D%0AJe%"
               "20joue%20%C3%A0%20";
    }
    bool messageSays(const std::string& titleKey) {
        return message() && onScreen(message()) && onScreen(findText(titleKey));
    }
};

}  // namespace

TEST_F(DesktopShareTest, EachButtonReachesTheOpenerWithItsAddress) {
    showScene(ShareScene::scene());
    tapWay(0);
    tapWay(1);
    tapWay(2);
    waitForOpener(3);
    const std::vector<std::string> calls = openerCalls();
    ASSERT_EQ(calls.size(), 3u);
    // One argument each, the whole address: the friend's mail, the site, the newsletter.
    EXPECT_EQ(calls[0].rfind(friendMail(), 0), 0u) << calls[0];
    EXPECT_NE(calls[0].find("www.zorm.example.fr"), std::string::npos) << calls[0];
    EXPECT_EQ(calls[1], "https://www.zorm.example.fr");
    EXPECT_EQ(
        calls[2],
        "mailto:lettre@zorm.example.fr?subject=Inscription%20%C3%A0%20la%20lettre%20d%E2%80%99information"
        "&body=Bonjour%2C%0D%0A%0D%0AJe%20souhaite%20recevoir%20la%20lettre%20d%E2%80%99information%20de%"
        "20ZORM"
        "%20pour%20suivre%20l%E2%80%99actualit%C3%A9%20du%20jeu%20et%20de%20vos%20prochains%20jeux.%0D%0A%0D%"
        "0A"
        "Merci%E2%80%AF%21");
    // Nothing to say: the opener did its work.
    EXPECT_EQ(message(), nullptr);
    EXPECT_EQ(runningScreen(), "ShareScene");
}

TEST_F(DesktopShareTest, AFailingOpenerLeadsToTheGamesOwnMessages) {
    writeOpener(3);
    showScene(ShareScene::scene());
    tapWay(0);
    waitForOpener(1);
    ASSERT_TRUE(messageSays("ShareSceneNoMailTitle"));
    EXPECT_TRUE(onScreen(findText("ShareSceneNoMailText")));
    screenshot("hosts/no-mail.png");
    // The screen's buttons take no touch under the message; its button closes it.
    tapWay(1);
    EXPECT_EQ(openerCalls().size(), 1u);
    closeMessage();
    EXPECT_EQ(message(), nullptr);
    // Mail is no longer offered: the newsletter says so at once, without the opener.
    EXPECT_FALSE(ShareInterface::sharedShare()->canSendEmail());
    tapWay(2);
    EXPECT_TRUE(messageSays("ShareSceneNoMailTitle"));
    EXPECT_EQ(openerCalls().size(), 1u);
    closeMessage();

    // The site: its address shown and copied, for the player to paste.
    tapWay(1);
    waitForOpener(2);
    ASSERT_TRUE(messageSays("HostNoBrowserTitle"));
    EXPECT_EQ(engine::lastClipboardText(), "https://www.zorm.example.fr");
    screenshot("hosts/no-browser.png");
    closeMessage();
    EXPECT_EQ(runningScreen(), "ShareScene");

    // Once the opener works again, mail is offered again.
    writeOpener(0);
    tapWay(1);
    waitForOpener(3);
    EXPECT_EQ(message(), nullptr);
    EXPECT_TRUE(ShareInterface::sharedShare()->canSendEmail());
}

TEST_F(DesktopShareTest, WithoutAnOpenerOrASessionNothingIsStarted) {
    struct Case {
        const char* what;
        bool opener, session;
    };
    const Case cases[] = {{"no opener on PATH", false, true}, {"no desktop session", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.opener) removeOpener();
        if (!c.session) unsetenv("DISPLAY");
        showScene(ShareScene::scene());
        EXPECT_FALSE(ShareInterface::sharedShare()->canSendEmail());
        tapWay(2);
        EXPECT_TRUE(messageSays("ShareSceneNoMailTitle"));
        closeMessage();
        tapWay(1);
        EXPECT_TRUE(messageSays("HostNoBrowserTitle"));
        EXPECT_EQ(engine::lastClipboardText(), "https://www.zorm.example.fr");
        closeMessage();
        EXPECT_EQ(message(), nullptr);
        EXPECT_EQ(openerCalls(), std::vector<std::string>{});
        writeOpener(0);
        setenv("DISPLAY", ":99", 1);
    }
}

TEST_F(DesktopShareTest, AnAddressThatIsNotAWebPageIsRefused) {
    // The share screen only opens the maker's site, a checked setting; the host
    // still refuses whatever else it is asked to open.
    showScene(ShareScene::scene());
    testing::internal::CaptureStderr();
    ShareInterface::sharedShare()->openURL("file:///etc/passwd");
    engine::Driver::frames(1);
    waitForOpener(0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("refused"), std::string::npos) << log;
    EXPECT_EQ(openerCalls(), std::vector<std::string>{});
    EXPECT_EQ(message(), nullptr);
}
