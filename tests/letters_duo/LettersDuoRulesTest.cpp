// The duo letters rules: the caption of an entry, and the exchange of the
// letters and of the two answers between two devices (the link's record
// filled as the peer would).
#include <gtest/gtest.h>

#include "letters/LetterDraw.h"
#include "letters/LettersDuo.h"

namespace {

// The cases put the marker at the end, at the start and nowhere. Without a marker the format comes
// back unchanged and the name is dropped; an empty name leaves the space that followed the marker.
TEST(LettersDuoCaption, TheNameTakesThePlaceOfTheMarkerAsTyped) {
    struct Case {
        const char *format, *name, *caption;
    };
    for (const Case& c : {
             Case{"Réponse de %s", "Camille", "Réponse de Camille"},
             Case{"Réponse de %s", "%s%d%n", "Réponse de %s%d%n"},  // never read as a format
             Case{"%s répond", "", " répond"},
             Case{"Réponse", "Camille", "Réponse"},
         })
        EXPECT_EQ(LettersDuo::answerCaption(c.format, c.name), c.caption) << c.name;
}

class LettersDuoLinkTest : public ::testing::Test {
  protected:
    // The same shared object serves every test of this fixture, so whatever a test writes stays
    // until it is cleared.
    MultipeerConnectivityInterface& link = *MultipeerConnectivityInterface::sharedMultipeerConnectivity();

    void TearDown() override {
        // Taking the answers also empties the words and their flags. The role is reset separately,
        // because the tests that never set isHost count on not being the host.
        LettersDuo::takeAnswers(link);
        link.isHost = false;
    }
};

TEST_F(LettersDuoLinkTest, TheHostKeepsItsBestWordForBothDevices) {
    link.isHost = true;
    // On the host, its own best word goes straight into the link's record, as if it had been
    // received. Only the peer's word is then missing.
    LettersDuo::sendAnswers(link, "RAME", true, "marée");
    EXPECT_TRUE(link.longestWordKnown);
    EXPECT_EQ(link.longestWord, "marée");
    EXPECT_FALSE(LettersDuo::answersReady(link)) << "the peer's word is still to come";
    link.peerWord = "MER";
    link.peerWordValid = true;
    link.peerWordReceived = true;
    EXPECT_TRUE(LettersDuo::answersReady(link));
}

TEST_F(LettersDuoLinkTest, TheOtherDeviceWaitsForTheHostsBestWordEvenWithThePeersWordIn) {
    // The same call without the host role leaves the best word unset. The two devices may find
    // different best words, here "armée" and "marée", and both must show the same one.
    LettersDuo::sendAnswers(link, "RAME", true, "armée");
    EXPECT_FALSE(link.longestWordKnown) << "only the host's best word counts";
    EXPECT_EQ(link.longestWord, "");
    link.peerWord = "MARE";
    link.peerWordValid = true;
    link.peerWordReceived = true;
    // Both flags are needed: peerWordReceived is set by now, but longestWordKnown is not.
    EXPECT_FALSE(LettersDuo::answersReady(link));

    // Stands in for the host's message arriving. The word taken below must be this one, not the
    // "armée" this device proposed.
    link.longestWord = "marée";
    link.longestWordKnown = true;
    ASSERT_TRUE(LettersDuo::answersReady(link));
    const LettersDuo::PeerAnswers answers = LettersDuo::takeAnswers(link);
    EXPECT_EQ(answers.peerWord, "MARE");
    EXPECT_TRUE(answers.peerValid);
    EXPECT_EQ(answers.bestWord, "marée");
    // The next round starts from an empty record.
    EXPECT_EQ(link.peerWord, "");
    EXPECT_EQ(link.longestWord, "");
    EXPECT_FALSE(link.peerWordValid);
    EXPECT_FALSE(link.peerWordReceived);
    EXPECT_FALSE(link.longestWordKnown);
    // With the flags cleared, an old answer can't pass for one of the next round.
    EXPECT_FALSE(LettersDuo::answersReady(link));
}

TEST_F(LettersDuoLinkTest, ThePartnersLetterIsTakenOnceAsItArrived) {
    EXPECT_FALSE(LettersDuo::takeLetter(link)) << "nothing has arrived";
    struct Case {
        std::string letter;
        int kind;
        char taken;
        int takenKind;
    } cases[] = {
        {"k", LetterDraw::kConsonant, 'k', LetterDraw::kConsonant},
        {"a", LetterDraw::kVowel, 'a', LetterDraw::kVowel},
        // A record garbled on the way still gives a letter to play.
        {"", LetterDraw::kVowel, 'e', LetterDraw::kVowel},
        {"z", 0, 'z', LetterDraw::kConsonant},
        {"u", 7, 'u', LetterDraw::kConsonant},
    };
    // An empty letter marked as a vowel becomes 'e'. The kinds 0 and 7 both become a consonant,
    // even for "u": the kind is not worked out from the letter.
    for (const Case& c : cases) {
        link.letter = c.letter;
        link.letterKind = c.kind;
        link.letterReceived = true;
        // Taking the letter lowers letterReceived and empties the text, so a second call returns
        // nothing until another letter arrives.
        const std::optional<LettersDuo::PeerLetter> peer = LettersDuo::takeLetter(link);
        ASSERT_TRUE(peer) << c.letter;
        EXPECT_EQ(peer->letter, c.taken) << c.letter;
        EXPECT_EQ(peer->kind, c.takenKind) << c.letter;
        EXPECT_FALSE(link.letterReceived);
        EXPECT_EQ(link.letter, "");
        EXPECT_FALSE(LettersDuo::takeLetter(link)) << "the same letter is not taken twice";
    }
}

}  // namespace
