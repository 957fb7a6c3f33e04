// The draw of the ten letters: the training draw falling into place, the
// choice screen's turns and limits, the computer's picks and the random button.
#include <functional>

#include "LettersFixture.h"
#include "engine/Label.h"
#include "letters/LetterDraw.h"

using letterstest::LettersTest;

namespace {

using engine::Driver;

// ---- the rules ----

TEST(LetterDrawRules, EveryTrainingDrawHoldsFourToSixVowelsAndAtMostSixConsonants) {
    // Only r mod 3 matters: every one of the 3^10 sequences of a draw.
    int sequences = 0;
    // Each code is read as ten base-3 digits, lowest first, one per letter: code 5 gives r = 2, 1,
    // then eight zeros. Counting from 0 to 59048 therefore covers each possible sequence once.
    for (int code = 0; code < 59049; ++code) {
        int c = 0, v = 0, rest = code;
        bool sixVowelsThenConsonants = true;
        for (int k = 0; k < 10; ++k) {
            const int r = rest % 3;
            rest /= 3;
            // Read before the pick, because the pick itself may raise v. A sixth vowel is allowed;
            // only a vowel drawn when six are already there breaks the rule.
            const bool vowelsFull = v == 6;
            if (LetterDraw::randomKind(c, v, r) == LetterDraw::kVowel)
                ++v;
            else
                ++c;
            if (vowelsFull && v > 6) sixVowelsThenConsonants = false;
        }
        // The three bounds hang together, since c + v is 10 at the end: at most six consonants
        // means at least four vowels, and the reverse.
        ASSERT_GE(v, 4) << code;
        ASSERT_LE(v, 6) << code;
        ASSERT_LE(c, 6) << code;
        ASSERT_TRUE(sixVowelsThenConsonants) << code;
        ++sequences;
    }
    EXPECT_EQ(sequences, 59049);
}

TEST(LetterDrawRules, TheComputerPicksWithinTheLimits) {
    struct Case {
        int consonants, vowels, r;
        LetterDraw::Kind expected;
    };
    // The limits come before the parity of r. With three of each, 7 gives a vowel and 4 a
    // consonant, but at eight consonants an even 2 still gives a vowel. The last row shows that
    // eight vowels are not yet the limit.
    const Case cases[] = {
        {8, 0, 2, LetterDraw::kVowel},  // never a ninth consonant
        {8, 1, 7, LetterDraw::kVowel},
        {1, 9, 7, LetterDraw::kConsonant},  // nine vowels: a consonant even
                                            // for an odd r
        {3, 3, 7, LetterDraw::kVowel},
        {3, 3, 4, LetterDraw::kConsonant},
        {0, 8, 1, LetterDraw::kVowel},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LetterDraw::computerKind(c.consonants, c.vowels, c.r), c.expected)
            << c.consonants << " consonants, " << c.vowels << " vowels, r " << c.r;
}

TEST(LetterDrawRules, TheChoiceButtonsCloseAtEightConsonantsOrNineVowels) {
    struct Case {
        int consonants, vowels;
        bool consonantOpen, vowelOpen;
    };
    // Each limit is tried on both sides: seven and eight consonants, eight and nine vowels. The
    // other button stays open at a limit, so a draw of ten can be finished.
    const Case cases[] = {
        {7, 2, true, true}, {8, 0, false, true}, {8, 1, false, true}, {0, 8, true, true}, {0, 9, true, false},
    };
    for (const Case& c : cases) {
        const LetterDraw::Open open = LetterDraw::openChoices(c.consonants, c.vowels);
        EXPECT_EQ(open.consonant, c.consonantOpen) << c.consonants << "/" << c.vowels;
        EXPECT_EQ(open.vowel, c.vowelOpen) << c.consonants << "/" << c.vowels;
    }
}

// ---- the training draw ----

class LetterDrawTest : public LettersTest {
  protected:
    // A tile may not exist yet while letters are being drawn, hence the null test before asking
    // whether it is visible.
    int visibleTiles(LettresScene* r) {
        int n = 0;
        for (int i = 0; i < 10; ++i)
            if (r->getTile(i) && r->getTile(i)->isVisible()) ++n;
        return n;
    }
    // Counts the tiles that exist, visible or not, so a pick shows here even if its tile has not
    // appeared.
    static int tilesCreated(LettresScene* r) {
        int n = 0;
        for (int i = 0; i < 10; ++i)
            if (r->getTile(i)) ++n;
        return n;
    }
};

TEST_F(LetterDrawTest, TrainingLettersFallInEveryThirdOfASecondThenTheEntryOpens) {
    LettresScene* r = showTraining(60);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getHelpedArg(), 1);  // the long time
    EXPECT_TRUE(r->getChoosingPhase());
    Driver::wait(0.45f);
    EXPECT_EQ(visibleTiles(r), 0);
    Driver::wait(0.1f);
    EXPECT_EQ(visibleTiles(r), 1);
    // A touch during the draw is refused.
    tap(home(0));
    EXPECT_EQ(r->getAnswerCount(), 0);
    Driver::wait(0.3f);
    EXPECT_EQ(visibleTiles(r), 2);
    Driver::wait(2.4f);  // 3.25 s
    EXPECT_EQ(visibleTiles(r), 10);
    EXPECT_FALSE(r->getInterfaceShown());
    EXPECT_FALSE(onScreen(r->getGauge()));
    Driver::wait(0.3f);
    EXPECT_TRUE(r->getInterfaceShown());
    EXPECT_FALSE(r->getChoosingPhase());
    EXPECT_TRUE(onScreen(r->getGauge()));
    EXPECT_TRUE(onScreen(findSprite("GFX/LETTRES/ct_bg_mode_lettres.png")));
    EXPECT_EQ(findSprite("GFX/LETTRES/ct_bg_choix_lettres.png"), nullptr);
    for (int i = 0; i < 10; ++i) {
        // Each tile is drawn centred on its home place, over its faded mark.
        EXPECT_TRUE(near(Driver::centerOf(r->getTile(i)), home(i))) << i;
        const std::string mark =
            std::string("GFX/LETTRES/ct_letter_") + r->getDrawnLetters()[i] + "_used.png";
        // The mark is looked for by picture and by place together: a letter drawn twice has the
        // same picture at two homes, and the name alone could match the wrong one.
        EXPECT_FALSE(Driver::findAll([&](engine::Node* n) {
                         auto* s = dynamic_cast<engine::Sprite*>(n);
                         return s && s->getPictureName() == mark && near(Driver::centerOf(s), home(i));
                     }).empty())
            << i;
    }
    screenshot("letters_training_drawn.png");
}

TEST_F(LetterDrawTest, ScriptedTrainingDrawsStopAtSixOfAKind) {
    struct Case {
        int scripted;  // every random number of the round
        std::string letters;
    };
    // 0: always a consonant while allowed (the first of the bag, b); 2: a vowel
    // while allowed (the bag's third position, a), then b.
    const Case cases[] = {{0, "bbbbbbaaaa"}, {2, "aaaaaabbbb"}};
    for (const Case& c : cases) {
        // The first case takes letters out of the bag, so the second needs a fresh one for its
        // expected letters to hold.
        context()->initPool(0);
        scriptRandom(std::deque<int>(200, c.scripted));
        LettresScene* r = showTraining(30);
        ASSERT_NE(r, nullptr);
        // With 0, six consonants reach the limit and the other four letters must be vowels; with 2
        // it is the other way round. Both come to 6 + 4 = 10.
        EXPECT_EQ(r->getDrawnLetters(), c.letters) << c.scripted;
        // Drops the numbers left in the script so that they do not feed a later round.
        engine::Random::clearScript();
    }
}

// ---- the choice screen ----

TEST_F(LetterDrawTest, TheSecondPlayerChoosesFirstInTheSecondLettersRoundOfEachPair) {
    struct Case {
        int gamesPlayed;
        bool computerFirst;
    };
    // The pairs are the rounds after 1 and 3 games, then after 5 and 7; the computer opens the
    // second of each.
    for (const Case c : {Case{1, false}, Case{3, true}, Case{5, false}, Case{7, true}}) {
        LettresScene* r = showSolo(c.gamesPlayed);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->getP2Choosing(), c.computerFirst) << c.gamesPlayed;
        EXPECT_EQ(enabled(r->getConsonneButton()), !c.computerFirst) << c.gamesPlayed;
        EXPECT_EQ(enabled(r->getRandomButton()), !c.computerFirst) << c.gamesPlayed;
        EXPECT_EQ(onScreen(findText("LettresP1Turn")), !c.computerFirst) << c.gamesPlayed;
        // The label must match to the character, including the narrow no-break space before the
        // exclamation mark. The opponent comes from currentAdversaire, set to 4 in the fixture.
        EXPECT_EQ(onScreen(findLabel("Au tour de Capucine\u202F!")), c.computerFirst) << c.gamesPlayed;
        EXPECT_EQ(onScreen(findText("AdversaireName04")), c.computerFirst) << c.gamesPlayed;
        Driver::wait(0.55f);
        // No button is tapped here: a tile after 0.55 s can only come from the computer's own
        // pick, and the player's round must still have none.
        EXPECT_EQ(tilesCreated(r), c.computerFirst ? 1 : 0) << c.gamesPlayed;
        if (c.computerFirst) {
            EXPECT_FALSE(layout::isParked(r->getHalo()));
            if (c.gamesPlayed == 3) screenshot("letters_solo_computer_pick.png");
        }
    }
}

TEST_F(LetterDrawTest, WhoseTurnItIsStandsInTheMiddleOfItsPanel) {
    // The player's turn, then the computer's: the turn text, the face and the name.
    for (int gamesPlayed : {1, 3}) {
        ASSERT_NE(showSolo(gamesPlayed), nullptr);
        engine::Node* panel = findSprite("GFX/LETTRES/ct_panneau_avatar.png");
        ASSERT_NE(panel, nullptr);
        const engine::Rect p = Driver::boxOf(panel);
        int centred = 0;
        for (engine::Node* n : Driver::findAll([](engine::Node* n) { return onScreen(n); })) {
            const engine::Rect b = Driver::boxOf(n);
            // Leaves out the panel, whatever is as wide as it or wider, such as a background, and
            // whatever has its centre outside it. What remains stands on the panel and must share
            // its middle line.
            if (n == panel || b.size.width >= p.size.width ||
                !p.containsPoint({b.minX() + b.size.width / 2, b.minY() + b.size.height / 2}))
                continue;
            EXPECT_NEAR(b.minX() + b.size.width / 2, p.minX() + p.size.width / 2, 1.0f) << gamesPlayed;
            ++centred;
        }
        // Without this count the test would pass even if nothing at all were found on the panel.
        EXPECT_GE(centred, 3) << "the turn text, the face and the name, game " << gamesPlayed;
    }
}

TEST_F(LetterDrawTest, TheComputerTakesItsTurnAfterThePlayersPick) {
    LettresScene* r = showSolo(1);
    ASSERT_NE(r, nullptr);
    screenshot("letters_solo_choice.png");
    tap({140, 240});  // consonant
    // The count rises at the tap itself, and the button closes at once, so a second tap cannot
    // take another letter in the same turn.
    EXPECT_EQ(r->getConsonantCount(), 1);
    EXPECT_FALSE(enabled(r->getConsonneButton()));
    Driver::wait(0.5f);  // the check: the computer's turn
    EXPECT_EQ(r->getDrawnCount(), 1);
    EXPECT_TRUE(r->getP2Choosing());
    EXPECT_TRUE(onScreen(findLabel("Au tour de Capucine\u202F!")));
    Driver::wait(0.5f);  // its pick, with the halo on the button it took
    // The sum is checked because the computer may take either kind.
    EXPECT_EQ(r->getConsonantCount() + r->getVowelCount(), 2);
    EXPECT_FALSE(layout::isParked(r->getHalo()));
    Driver::wait(0.5f);  // done: player 1's turn again
    EXPECT_EQ(r->getDrawnCount(), 2);
    EXPECT_FALSE(r->getP2Choosing());
    EXPECT_TRUE(layout::isParked(r->getHalo()));
    EXPECT_TRUE(enabled(r->getVoyelleButton()));
    EXPECT_TRUE(onScreen(findText("LettresP1Turn")));
    EXPECT_FALSE(onScreen(findLabel("Au tour de Capucine\u202F!")));
}

TEST_F(LetterDrawTest, TheChoiceButtonsCloseAtTheirLimitsInADuo) {
    struct Case {
        const char* name;
        engine::Vec2 first, second;  // the button taken while it is open, then the other
        int limit;
    };
    const Case cases[] = {{"consonants", {140, 240}, {820, 240}, 8}, {"vowels", {820, 240}, {140, 240}, 9}};
    for (const Case& c : cases) {
        LettresScene* r = showDuo(1);
        ASSERT_NE(r, nullptr);
        // The limit also tells the cases apart: 8 is the consonant case, 9 the vowel case.
        Button* limited = c.limit == 8 ? r->getConsonneButton() : r->getVoyelleButton();
        // The button is checked before each tap, so the eighth consonant or the ninth vowel must
        // still be allowed. The wait lets the pick finish before the next player's tap.
        for (int k = 0; k < c.limit; ++k) {
            EXPECT_TRUE(enabled(limited)) << c.name << " " << k;
            tap(c.first);  // the two players in turn
            Driver::wait(0.55f);
        }
        EXPECT_FALSE(enabled(limited)) << c.name;
        EXPECT_EQ(limited->getMenu()->getOpacity(), 80) << c.name;
        tap(c.first);  // refused
        Driver::wait(0.55f);
        EXPECT_EQ(r->getDrawnCount(), c.limit) << c.name;
        if (c.limit == 8) screenshot("letters_duo_consonants_closed.png");
        // The other kind fills the draw: two vowels after eight consonants, or one consonant after
        // nine vowels.
        while (r->getDrawnCount() < 10) {
            tap(c.second);
            Driver::wait(0.55f);
        }
        EXPECT_EQ(c.limit == 8 ? r->getConsonantCount() : r->getVowelCount(), c.limit) << c.name;
        EXPECT_FALSE(r->getChoosingPhase() && onScreen(r->getConsonneButton())) << c.name;
    }
}

TEST_F(LetterDrawTest, TheRandomButtonDrawsTheRestEveryFortyFiveHundredths) {
    LettresScene* r = showDuo(1);
    ASSERT_NE(r, nullptr);
    // Two consonants and two vowels, far from either limit, leave six letters for the random
    // button.
    for (engine::Vec2 button : {engine::Vec2{140, 240}, {820, 240}, {140, 240}, {820, 240}}) {
        tap(button);
        Driver::wait(0.55f);
    }
    ASSERT_EQ(r->getDrawnCount(), 4);
    ASSERT_NE(findSprite("GFX/COMMON/bt_menu_up.png"), nullptr);

    // The press is taken at the touch's end; the tap runs one frame after it.
    tap({840, 60});
    int frame = 1;
    // Moves to a time counted from the press, at 60 frames a second. Working from an absolute
    // frame keeps rounding errors from adding up: 0.065 s is frame 4, so the first call runs 3
    // frames, and 0.135 s is frame 8, so the next runs 4.
    auto at = [&](double seconds) {
        const int target = static_cast<int>(std::lround(seconds * 60));
        Driver::frames(target - frame);
        frame = target;
    };
    EXPECT_FALSE(onScreen(r->getConsonneButton()));
    EXPECT_FALSE(onScreen(findText("LettresSceneChoixLettres")));
    const double times[] = {0.1, 0.55, 1.0, 1.45, 1.9, 2.35};
    // Each letter is checked about two frames before and after its time. For j = 5 the count must
    // go from 9 to 10 around 2.35 s.
    for (int j = 0; j < 6; ++j) {
        at(times[j] - 0.035);
        EXPECT_EQ(r->getDrawnCount(), 4 + j) << "before " << times[j];
        at(times[j] + 0.035);
        EXPECT_EQ(r->getDrawnCount(), 5 + j) << "after " << times[j];
    }
    // The selection stays open for one more interval after the tenth letter, 2.35 + 0.45 = 2.8 s,
    // and the random button's picture is the sign that it has closed.
    at(2.8 - 0.035);
    EXPECT_NE(findSprite("GFX/COMMON/bt_menu_up.png"), nullptr);
    at(2.8 + 0.035);
    EXPECT_EQ(findSprite("GFX/COMMON/bt_menu_up.png"), nullptr);  // the selection is closed
    EXPECT_EQ(r->getConsonantCount() + r->getVowelCount(), 10);
}

}  // namespace
