#pragma once
// The campaign screens opened directly on the offscreen game, with a profile
// that has no solo match in progress; buttons found by picture among those shown.
#include <string>

#include "../menu/MenuFixture.h"
#include "engine/Label.h"

namespace solotest {

class SoloTest : public menutest::MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        context()->resetCurrentGameData(1, true);
        store()->setIntegerForKey("unlockedLevel_p1", 0);
        store()->setBoolForKey("firstPlayChiffreSeen_p1", true);
        store()->setBoolForKey("firstPlayLetterSeen_p1", true);
        context()->setSoloNbGames(4);
    }

    // The button of this picture that is on screen (the level select has two play buttons in one place).
    static Button* shownButton(const std::string& base) {
        for (engine::Node* n :
             engine::Driver::findAll([](engine::Node* n) { return dynamic_cast<Button*>(n); })) {
            auto* b = static_cast<Button*>(n);
            if (b->getButtonItem() && b->getButtonItem()->getBaseName() == base &&
                onScreen(b->getButtonItem()))
                return b;
        }
        return nullptr;
    }

    // A label of this text that is on screen.
    static bool shows(const std::string& s) {
        for (engine::Node* n : engine::Driver::findAll([&s](engine::Node* n) {
                 auto* l = dynamic_cast<engine::Label*>(n);
                 return l && l->getString() == s;
             }))
            if (onScreen(n)) return true;
        return false;
    }
    static bool showsSprite(const std::string& picture) {
        for (engine::Node* n : engine::Driver::findAll([&picture](engine::Node* n) {
                 auto* s = dynamic_cast<engine::Sprite*>(n);
                 return s && s->getPictureName() == picture;
             }))
            if (onScreen(n)) return true;
        return false;
    }
    static int countShown(const std::string& picture) {
        int count = 0;
        for (engine::Node* n : engine::Driver::findAll([&picture](engine::Node* n) {
                 auto* s = dynamic_cast<engine::Sprite*>(n);
                 return s && s->getPictureName() == picture;
             }))
            count += onScreen(n);
        return count;
    }
};

}  // namespace solotest
