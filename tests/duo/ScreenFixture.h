#pragma once
// A screen of the duo or the profiles opened directly on the offscreen game:
// the three profile slots in the store as the game writes them, the host's
// calls recorded, the buttons at hand by their picture.
#include <optional>
#include <string>
#include <vector>

#include "../startup/ScreenName.h"
#include "GameHarness.h"
#include "ScreenFixtures.h"
#include "core/Button.h"
#include "engine/TextField.h"

namespace screentest {

class ScreenTest : public gametest::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        Singleton* game = context();
        screenfixtures::setUpScreen(game);
        screenfixtures::recordHostCalls(hostCalls);
        // Slot 1 holds a profile, the two others are empty.
        for (int slot = 1; slot <= 3; ++slot) game->initUserProfile(slot);
        store()->setIntegerForKey("currentPlayer", 1);
        makeProfile(1, "Léa", 3);
        game->setSoloNbGames(12);
    }

    void TearDown() override {
        screenfixtures::stopRecordingHostCalls();
        GameTest::TearDown();
    }

    // A profile in the slot, as the profile screen leaves it.
    void makeProfile(int slot, const std::string& name, int avatar, int setLength = 12) {
        const std::string p = "_p" + std::to_string(slot);
        store()->setStringForKey("userName" + p, name);
        store()->setBoolForKey("userDefaultName" + p, false);
        store()->setIntegerForKey("userAvatar" + p, avatar);
        store()->setIntegerForKey("userRoundLenght" + p, setLength);
        store()->setBoolForKey("profileCreated" + p, true);
        store()->setBoolForKey("profileUsed" + p, true);
        store()->flush();
    }

    static std::string runningScreen() { return startuptest::runningScreen(); }

    // The button whose pictures have this base name ("GFX/COMMON/bt_menu").
    static Button* button(const std::string& base) { return screenfixtures::findButton(base); }
    static bool enabled(Button* b) { return screenfixtures::buttonEnabled(b); }
    // Shown, on screen and taking taps.
    static bool offered(const std::string& base) {
        Button* b = button(base);
        return b && onScreen(b) && enabled(b);
    }
    static void tapButton(const std::string& base) {
        Button* b = button(base);
        ASSERT_NE(b, nullptr) << base;
        const engine::Vec2 at = engine::Driver::centerOf(b->getButtonItem());
        engine::Driver::tap(at.x, at.y);
        engine::Driver::frames(1);
    }
    static bool shows(const std::string& picture) { return onScreen(findSprite(picture)); }
    static bool showsText(const std::string& key) { return onScreen(findText(key)); }

    static engine::TextField* field() {
        auto found =
            engine::Driver::findAll([](engine::Node* n) { return dynamic_cast<engine::TextField*>(n); });
        return found.empty() ? nullptr : static_cast<engine::TextField*>(found.front());
    }

    // The layer of the running screen, of its class.
    template <class Screen>
    static Screen* shown() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* s = dynamic_cast<Screen*>(child)) return s;
        return nullptr;
    }

    // The host calls of that method since the last call ("flurryLogEvent(DUO_START_FULL)").
    std::vector<std::string> takeHostCalls(const std::string& method) {
        return screenfixtures::takeHostCalls(hostCalls, method);
    }

    std::vector<std::string> hostCalls;
};

}  // namespace screentest
