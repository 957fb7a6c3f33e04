// What the game context forwards to the rules it owns, seen from the screens:
// the texts read from the game's texts file, the word tables and word lists,
// the letter bags and the profile defaults of one slot.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/DictionaryFormat.h"

using coretest::CoreTest;

namespace {

class ContextTest : public CoreTest {
  protected:
    // A texts file of the content folder, found before the game's own.
    void texts(const std::string& content) {
        coretest::writeFile(contentDir() / "locale/fr/localizable.strings", content);
    }
    // A dictionary file of the content folder, from its clear lines.
    void dictionary(int length, const std::vector<std::string>& lines) {
        std::string bytes;
        for (std::string line : lines) {
            dictionary::scrambleLine(line.data(), line.size());
            bytes += line + '\n';
        }
        coretest::writeFile(contentDir() / dictionary::dictionaryFileName(length), bytes);
    }
};

TEST_F(ContextTest, TextsComeFromTheFrenchFileLineByLine) {
    struct Case {
        std::string line, key, text;
    };
    const std::vector<Case> cases = {
        {R"("Simple" = "Bonjour";)", "Simple", "Bonjour"},
        {R"("Lien" = "Voir //site";)", "Lien", "Voir "},  // the comment cut takes the closing quote
        {R"("Calcul" = "2 + 2 = 4";)", "Calcul", "2 + 2 "},
        {R"("Deux" = "ligne_RC_suivante";)", "Deux", "ligne\nsuivante"},
        {R"("Simple" = "Second";)", "Simple", "Bonjour"},  // the first line with a key wins
        {R"("Accents" = "Défi relevé, cœur";)", "Accents", "Défi relevé, cœur"},
    };
    std::string file = "// Écran de test\n\n[Section]\n";
    for (const Case& c : cases) file += c.line + "\n";
    texts(file);

    start();
    for (const Case& c : cases) EXPECT_EQ(gLocalizedString(c.key), c.text) << c.line;
    EXPECT_EQ(Singleton::getInstance()->getLocalizedstring()->size(), 5u);
    // A key no line defines answers itself.
    EXPECT_EQ(gLocalizedString("NoSuchKey"), "NoSuchKey");
    // The profile defaults were looked up after the texts were read: no "playerName" here.
    EXPECT_EQ(store()->getStringForKey("userName_p1"), "playerName");
}

TEST_F(ContextTest, WithoutATextsFileEveryLookupAnswersItsKey) {
    engine::FileUtils::getInstance()->setSearchPaths({contentDir().string()});
    start();
    EXPECT_TRUE(Singleton::getInstance()->getLocalizedstring()->empty());
    EXPECT_EQ(gLocalizedString("AdvertSceneTitle"), "AdvertSceneTitle");
    EXPECT_EQ(store()->getStringForKey("guestName_p1"), "guestName");
}

TEST_F(ContextTest, ReplaceEndsForAnyArguments) {
    struct Case {
        std::string text, from, to, result;
    };
    for (const Case& c :
         {Case{"un_RC_deux_RC_", "_RC_", "\n", "un\ndeux\n"}, Case{"aaa", "a", "aa", "aaaaaa"},
          Case{"abc", "", "x", "abc"}, Case{"oeuf", "oe", "oeoe", "oeoeuf"}, Case{"", "a", "b", ""}}) {
        std::string text = c.text;
        Singleton::Replace(text, c.from, c.to);
        EXPECT_EQ(text, c.result) << c.text << " " << c.from << " -> " << c.to;
    }
}

TEST_F(ContextTest, ADictionaryThatCannotBeReadIsNamedByItsFullPathInTheAssetsFolder) {
    // Missing, empty or a FIFO (never waited on): the message names the same
    // full path each time, the one in the first assets folder.
    coretest::writeFile(contentDir() / dictionary::dictionaryFileName(7), "");
    ASSERT_EQ(::mkfifo((contentDir() / dictionary::dictionaryFileName(8)).c_str(), 0600), 0);
    Singleton* context = start();
    for (int length : {6, 7, 8}) {
        SCOPED_TRACE(length);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(context->loadGameDictionary(length));
        const std::string errors = testing::internal::GetCapturedStderr();
        const std::string full =
            (contentDir() / dictionary::dictionaryFileName(length)).lexically_normal().string();
        EXPECT_NE(errors.find("Erreur d'ouverture du dictionnaire " + full + ".\n"), std::string::npos)
            << errors;
        EXPECT_TRUE(context->getWordDictionary().wordTable(length).empty());
    }
}

TEST_F(ContextTest, WordListsAreEngineArraysFilledFromTheTables) {
    dictionary(5, {"cehin:chien,niche", "ceoru:cœur"});
    Singleton* context = start();

    EXPECT_TRUE(context->loadGameDictionary(5));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(context->loadGameDictionary(5));
    EXPECT_FALSE(context->loadGameDictionary(6));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Erreur: dictionnaire de 5 lettres déjà chargé."), std::string::npos);
    EXPECT_NE(errors.find("Erreur d'ouverture du dictionnaire"), std::string::npos);
    EXPECT_NE(errors.find("BIN/ressource_6.rsc"), std::string::npos);

    EXPECT_EQ(context->isMot("niche"), "niche");
    EXPECT_EQ(context->isMot("nichx"), "");
    EXPECT_EQ(context->isMot("coeur"), "cœur");

    context->wordsForLetters("hcien");
    context->wordsForLetters("niche");
    EXPECT_EQ(context->getLongestWordList()->strings(),
              (std::vector<std::string>{"chien", "niche", "chien", "niche"}));
    context->cleanWordList(0);
    EXPECT_EQ(context->getLongestWordList()->strings(), (std::vector<std::string>{"chien", "niche"}));
    context->initWordList();
    EXPECT_EQ(context->getLongestWordList()->count(), 0u);

    context->wordsForLettersIA("nehic");
    EXPECT_EQ(context->getResponsesPossibilitiesIA()->strings(),
              (std::vector<std::string>{"chien", "niche"}));
    EXPECT_EQ(context->getLongestWordList()->count(), 0u);
    // The word search's own list in the tables is not disturbed by the context's lists.
    EXPECT_TRUE(context->getWordDictionary().longestWordList().empty());

    EXPECT_EQ(context->getAnagrammeFromDictionary(5).size(), std::string("chien+niche").size());
}

TEST_F(ContextTest, LetterBagsAndProfileDefaultsGoToTheStoreOfTheCurrentSlot) {
    Singleton* context = start();
    store()->setIntegerForKey("currentPlayer", 2);
    context->initPool(1);
    EXPECT_EQ(store()->getIntegerForKey("voyTotalCountMode1_p2"), 200);
    const char vowel = context->getVoyFromPool(1);
    EXPECT_NE(std::string("aeiouy").find(vowel), std::string::npos);
    EXPECT_EQ(store()->getIntegerForKey("voyTotalCountMode1_p2"), 199);
    context->removeConsFromPool('w', 1);
    EXPECT_EQ(store()->getIntegerForKey("consTotalCountMode1_p2"), 199);
    EXPECT_FALSE(store()->hasKey("voyTotalCountMode1_p1"));

    // A profile made in slot 2, then its solo match moved on to the next adversary.
    context->initUserProfile(2);
    EXPECT_EQ(store()->getStringForKey("userName_p2"), "Joueur");
    EXPECT_EQ(store()->getStringForKey("guestName_p2"), "Invité");
    store()->setIntegerForKey("currentSoloLevel_p2", 5);
    store()->setIntegerForKey("currentSoloChallenge_p2", 2);
    store()->setIntegerForKey("medal_ch2_LVL1_p2", 2);
    store()->setIntegerForKey("currentSoloGame_p2", 3);
    store()->setBoolForKey("currentSoloNewGame_p2", false);
    context->resetCurrentGameData(2, false);
    EXPECT_EQ(store()->getIntegerForKey("currentSoloGame_p2"), 0);
    EXPECT_EQ(store()->getIntegerForKey("currentSoloLevel_p2"), 5);
    EXPECT_EQ(store()->getIntegerForKey("currentSoloChallenge_p2"), 2);
    EXPECT_EQ(store()->getIntegerForKey("medal_ch2_LVL1_p2"), 2);
    EXPECT_FALSE(store()->getBoolForKey("currentSoloNewGame_p2"));

    // Re-initialisation of the users' data: slot 1 again, slots 2 and 3 kept.
    store()->setStringForKey("userName_p3", "Chloé");
    context->initUsersData();
    EXPECT_EQ(store()->getIntegerForKey("currentPlayer"), 1);
    EXPECT_EQ(store()->getIntegerForKey("currentSoloLevel_p2"), 5);
    EXPECT_EQ(store()->getStringForKey("userName_p3"), "Chloé");
    EXPECT_EQ(store()->getIntegerForKey("unlockedLevel_p1"), 0);
    EXPECT_TRUE(store()->hasKey("unlockedLevel_p1"));

    // Every group of writes was flushed.
    engine::UserDefault onDisk(storeDir().string());
    EXPECT_EQ(onDisk.getIntegerForKey("currentSoloLevel_p2"), 5);
    EXPECT_EQ(onDisk.getIntegerForKey("currentPlayer"), 1);
}

}  // namespace
