// A letters round played on the keyboard: a training round by keys only ends
// as the same round tapped; letters with no free tile are refused with a
// sound; the choice keys press their buttons only when a tap would; keys do
// nothing where taps do nothing.
#include "LettersFixture.h"
#include "core/KeyShortcuts.h"

using letterstest::LettersTest;

namespace {

using engine::Driver;

class LettersKeysTest : public LettersTest {
  protected:
    // A small device: a frame costs its pixels.
    LettersKeysTest() { frameSize = {568, 360}; }

    static void script(const std::string& steps) { screenfixtures::playScript(steps); }

    int refusals() {
        const std::vector<std::string> sounds = takeSounds();
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), KeyShortcuts::kRefusedSound));
    }

    // An untimed training round on a fresh letter bag (so that every such round draws alike), entry shown.
    LettresScene* openTraining() {
        context()->initPool(0);
        context()->savePool(0);
        LettresScene* r = showTraining(-1);
        Driver::wait(3.6f);
        EXPECT_TRUE(r && r->getInterfaceShown());
        return r;
    }
    std::string bestWord() { return context()->convertWord(context()->getPlayBestLTWord()); }

    // The word as a player may type it: a capital first, an accent on its first e.
    static std::string asTyped(const std::string& word) {
        std::string typed;
        bool accented = false;
        for (size_t i = 0; i < word.size(); ++i) {
            if (i == 0)
                typed += static_cast<char>(word[i] - 'a' + 'A');
            else if (word[i] == 'e' && !accented)
                typed += "\xC3\xA9", accented = true;
            else
                typed += word[i];
        }
        return typed;
    }
    // Taps the first free tile of each letter of the word.
    static void tapWord(LettresScene* r, const std::string& word) {
        std::vector<bool> used(10, false);
        for (char c : word)
            for (int i = 0; i < 10; ++i) {
                if (used[static_cast<size_t>(i)] || r->getDrawnLetters()[static_cast<size_t>(i)] != c)
                    continue;
                used[static_cast<size_t>(i)] = true;
                tap(home(i));
                break;
            }
    }

    struct Outcome {
        std::string drawn, word;
        bool valid = false;
        int played = 0, longWords = 0;
        bool operator==(const Outcome&) const = default;
    };
    Outcome training(const std::function<void(LettresScene*)>& play) {
        Outcome o;
        const int played = store()->getIntegerForKey(key("lettre_quick_play_count"));
        auto longWords = [this] {
            int n = 0;
            for (const char* k :
                 {"lettre_quick_mlpl8_count", "lettre_quick_mlpl9_count", "lettre_quick_mlpl10_count"})
                n += store()->getIntegerForKey(key(k));
            return n;
        };
        const int before = longWords();
        LettresScene* r = openTraining();
        if (!r) return o;
        o.drawn = r->getDrawnLetters();
        play(r);
        EXPECT_TRUE(showing("FeedBackScene"));
        o.word = context()->getPlayP1LTWord();
        o.valid = context()->getPlayP1LTValidWord();
        o.played = store()->getIntegerForKey(key("lettre_quick_play_count")) - played;
        o.longWords = longWords() - before;
        return o;
    }
};

TEST_F(LettersKeysTest, ATrainingRoundByKeysEndsAsItsTaps) {
    std::string best;
    const Outcome tapped = training([&](LettresScene* r) {
        best = bestWord();
        tapWord(r, best);
        tap({840, 60});
    });
    ASSERT_GE(best.size(), 2u) << tapped.drawn;
    const Outcome typed = training([&](LettresScene* r) {
        ASSERT_EQ(bestWord(), best);
        script("type " + asTyped(best));
        EXPECT_EQ(r->answerLetters(), best);
        // The last letter taken back and typed again; the whole row cleared and typed again.
        script("key BackSpace");
        EXPECT_EQ(r->answerLetters(), best.substr(0, best.size() - 1));
        script("type " + best.substr(best.size() - 1) + "\nkey Delete");
        EXPECT_EQ(r->getAnswerCount(), 0);
        script("type " + best + "\nkey Ctrl+BackSpace\ntype " + asTyped(best));
        EXPECT_EQ(r->answerLetters(), best);
        script("key Return");
    });
    EXPECT_EQ(typed, tapped);
    EXPECT_TRUE(typed.valid);
}

TEST_F(LettersKeysTest, ALetterWithNoFreeTileIsRefusedWithASound) {
    LettresScene* r = openTraining();
    ASSERT_NE(r, nullptr);
    const std::string drawn = r->getDrawnLetters();
    std::string absent;
    for (char c = 'a'; c <= 'z' && absent.empty(); ++c)
        if (drawn.find(c) == std::string::npos) absent = std::string(1, c);
    ASSERT_FALSE(absent.empty());
    const std::string first(1, drawn[0]);
    const int copies = static_cast<int>(std::count(drawn.begin(), drawn.end(), drawn[0]));
    takeSounds();

    script("type " + absent);
    EXPECT_EQ(r->getAnswerCount(), 0);
    EXPECT_EQ(refusals(), 1);
    // Each copy of a letter once, then it is refused.
    for (int k = 0; k <= copies; ++k) script("type " + first);
    EXPECT_EQ(r->getAnswerCount(), copies);
    EXPECT_EQ(refusals(), 1);
    script("type 7");
    EXPECT_EQ(refusals(), 1);
    EXPECT_EQ(r->getAnswerCount(), copies);
    // The cancel buttons' keys on an empty row: nothing to take back, nothing refused.
    script("key Delete\nkey BackSpace");
    EXPECT_EQ(r->getAnswerCount(), 0);
    EXPECT_EQ(refusals(), 0);
}

TEST_F(LettersKeysTest, KeysDoNothingWhereTapsDoNothing) {
    context()->initPool(0);
    LettresScene* r = showTraining(-1);
    ASSERT_NE(r, nullptr);
    // The letters falling in.
    Driver::wait(1);
    takeSounds();
    const std::string drawn = r->getDrawnLetters();
    script("type " + drawn + "\nkey Return");
    EXPECT_EQ(r->getAnswerCount(), 0);
    EXPECT_EQ(refusals(), 0);
    Driver::wait(2.6f);
    ASSERT_TRUE(r->getInterfaceShown());

    // A tile held under the finger.
    script("type " + drawn.substr(0, 1));
    ASSERT_EQ(r->getAnswerCount(), 1);
    Driver::touchDown(0, home(5).x, home(5).y);
    Driver::frames(1);
    script("type " + drawn.substr(1, 1) + "\nkey BackSpace");
    EXPECT_EQ(r->getAnswerCount(), 1);
    Driver::touchUp(0, home(5).x, home(5).y);
    Driver::frames(1);
    ASSERT_EQ(r->getAnswerCount(), 2);  // the tap on tile 5

    // Under the quit question; its continue button (Enter) gives the row back as it was.
    script("key Escape\ntype " + drawn + "\nkey Delete");
    EXPECT_TRUE(r->getQuitShown());
    EXPECT_EQ(r->getAnswerCount(), 2);
    EXPECT_EQ(refusals(), 0);
    Driver::wait(1.2f);
    script("key Return");
    EXPECT_FALSE(r->getQuitShown());
    EXPECT_EQ(r->getAnswerCount(), 2);
    script("key BackSpace");
    EXPECT_EQ(r->getAnswerCount(), 1);
}

TEST_F(LettersKeysTest, OnTheChoiceScreenCVAndSpacePressTheirButtonsWhenATapWould) {
    LettresScene* r = showSolo(1);  // player 1 chooses first
    ASSERT_NE(r, nullptr);
    script("type C");
    EXPECT_EQ(r->getConsonantCount(), 1);
    // The computer's turn: the buttons take no tap, and no key.
    script("wait 0.6\ntype v\nkey Space");
    EXPECT_TRUE(r->getP2Choosing());
    EXPECT_EQ(r->getConsonantCount() + r->getVowelCount(), 1);
    script("wait 1.2");
    ASSERT_FALSE(r->getP2Choosing());
    ASSERT_EQ(r->getDrawnCount(), 2);
    const int vowels = r->getVowelCount();
    script("type v\nwait 0.6");
    EXPECT_EQ(r->getVowelCount(), vowels + 1);
    script("wait 1.2");
    // The space bar: the random button draws the rest.
    script("key Space\nwait 5");
    EXPECT_EQ(r->getDrawnCount(), 10);
    EXPECT_TRUE(r->getInterfaceShown());
}

}  // namespace
