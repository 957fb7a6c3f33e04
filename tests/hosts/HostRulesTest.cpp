// The rules the hosts on the device share: which addresses may be opened and
// how a mail address is written, the achievements book, the adaptive difficulty.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "bridge/askbluai_Interface.h"
#include "bridge/local/ShareAddress.h"
#include "core/Achievements.h"
#include "engine/Random.h"
#include "engine/UserDefault.h"
#include "letters/WordSearch.h"
#include "numbers/NumbersOpponent.h"
#include "solo/DifficultyRule.h"
#include "stats/AchievementBook.h"

namespace fs = std::filesystem;

namespace {

TEST(ShareAddress, OnlyWebPagesAreOpenedAsWebAddresses) {
    struct Case {
        const char* given;
        std::optional<std::string> opened;
    };
    const Case cases[] = {
        {"https://www.zorm.example.fr/zorm?x=1", "https://www.zorm.example.fr/zorm?x=1"},
        {"HTTP://qvk.fr", "HTTP://qvk.fr"},
        // The texts file writes the site as a bare host name.
        {"www.zorm.example.fr", "https://www.zorm.example.fr"},
        {"qvk.fr/zorm", "https://qvk.fr/zorm"},
        {"file:///etc/passwd", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"mailto:a@b.fr", std::nullopt},
        {"ssh://host", std::nullopt},
        {"https://", std::nullopt},
        {"https:qvk.fr", std::nullopt},
        // Not an option of the opener, not two words, not a control character.
        {"--help", std::nullopt},
        {"-x.fr", std::nullopt},
        {"www.zorm.example.fr --new-window", std::nullopt},
        {"https://qvk.fr/\n", std::nullopt},
        {"ShareSceneQVKURL", std::nullopt},  // a key missing from the texts: no host name
        {"", std::nullopt},
        {"localhost", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(share::webAddress(c.given), c.opened) << c.given;
}

TEST(ShareAddress, OnlyHttpHttpsAndMailtoReachTheOpener) {
    for (const char* yes : {"https://qvk.fr", "http://qvk.fr/a", "mailto:?subject=x", "MailTo:a@b.fr"})
        EXPECT_TRUE(share::isOpenable(yes)) << yes;
    for (const char* no : {"file:///tmp", "qvk.fr", "ftp://qvk.fr", "mailto:a b", "", "-h", "http:/x"})
        EXPECT_FALSE(share::isOpenable(no)) << no;
}

TEST(ShareAddress, EveryPartOfAMailIsPercentEncoded) {
    EXPECT_EQ(share::mailtoAddress("", "Je te conseille ZORM !", "Salut !\n\nÀ+ & ?=#%"),
              "mailto:?subject=Je%20te%20conseille%20ZORM%20%21"
              "&body=Salut%20%21%0D%0A%0D%0A%C3%80%2B%20%26%20%3F%3D%23%25");
    // The recipient keeps its '@'; anything that would start another field is encoded.
    EXPECT_EQ(share::mailtoAddress("news@qvk.fr?cc=x@y.fr", "a", "b\r\nc\rd"),
              "mailto:news@qvk.fr%3Fcc%3Dx@y.fr?subject=a&body=b%0D%0Ac%0D%0Ad");
    EXPECT_TRUE(share::isOpenable(share::mailtoAddress("a@b.fr", "un sujet", "une\nlettre")));
}

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zorm-hostrules-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        store_ = std::make_unique<engine::UserDefault>(dir_.string());
    }
    void TearDown() override {
        store_.reset();
        fs::remove_all(dir_);
    }
    // The same folder read again, as after a restart.
    void reopen() {
        store_.reset();
        store_ = std::make_unique<engine::UserDefault>(dir_.string());
    }
    fs::path dir_;
    std::unique_ptr<engine::UserDefault> store_;
};

constexpr std::time_t kChristmasEve = 1766563200;  // 2025-12-24 08:00 UTC

TEST_F(StoreTest, AnAchievementIsUnlockedOncePerProfileWithItsDay) {
    const std::string id = "ZORM_CLA_CHIFFRES_LCEB_EN_45";
    EXPECT_TRUE(achievementbook::unlock(*store_, 1, id, kChristmasEve));
    EXPECT_FALSE(achievementbook::unlock(*store_, 1, id, kChristmasEve + 86400 * 3));
    EXPECT_TRUE(achievementbook::unlock(*store_, 1, "ZORM_CLA_GAGNE_EN_2M_ADV10", kChristmasEve + 86400 * 3));
    EXPECT_FALSE(achievementbook::unlock(*store_, 1, "ZORM_CLA_GAGNE_EN_2M_ADV%i", kChristmasEve));
    EXPECT_FALSE(achievementbook::unlock(*store_, 1, "ZORM_CLA_GAGNE_EN_2M_ADV11", kChristmasEve));
    EXPECT_FALSE(achievementbook::unlock(*store_, 1, "SOMETHING_ELSE", kChristmasEve));
    reopen();
    EXPECT_EQ(achievementbook::unlockedOn(*store_, 1, id), "2025-12-24");
    EXPECT_EQ(achievementbook::unlockedOn(*store_, 1, "ZORM_CLA_GAGNE_EN_2M_ADV10"), "2025-12-27");
    EXPECT_EQ(achievementbook::unlockedOn(*store_, 2, id), "");
    EXPECT_EQ(achievementbook::unlockedOn(*store_, 1, "ZORM_CLA_GAGNE_EN_2M_ADV1"), "");
    EXPECT_EQ(achievementbook::frenchDate("2025-12-27"), "27/12/2025");

    // A damaged entry is skipped; the others stand.
    store_->setStringForKey(achievementbook::storeKey(2), "garbage,=x,ZORM_CLA_EXPERTS_COUPE_OR=2025-01-02,");
    EXPECT_EQ(achievementbook::unlockedOn(*store_, 2, "ZORM_CLA_EXPERTS_COUPE_OR"), "2025-01-02");
    EXPECT_TRUE(achievementbook::unlock(*store_, 2, id, kChristmasEve));
    EXPECT_EQ(achievementbook::unlockedOn(*store_, 2, id), "2025-12-24");
}

TEST(AchievementBook, EveryIdentifierTheGameReportsIsListedOnceWithATitle) {
    const std::vector<std::string>& ids = achievementbook::identifiers();
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
    for (int adversary = 1; adversary <= 10; ++adversary) {
        const std::string id = achievements::twoSetWinId(adversary);
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
        EXPECT_EQ(achievementbook::adversaryOf(id), adversary);
    }
    for (int challenge = 1; challenge <= 3; ++challenge)
        for (const std::string& id : achievements::cupIds(challenge, 1, 4))
            EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    for (const std::string& id : ids) EXPECT_FALSE(achievementbook::titleKey(id).empty()) << id;
    // "battue" for the four women among the adversaries.
    for (int adversary = 1; adversary <= 10; ++adversary) {
        const bool woman = adversary == 2 || adversary == 4 || adversary == 6 || adversary == 8;
        EXPECT_EQ(achievementbook::titleKey(achievements::twoSetWinId(adversary)),
                  std::string("AchievementTitle_ZORM_CLA_GAGNE_EN_2M_ADV") + (woman ? "_F" : ""))
            << adversary;
    }
    EXPECT_EQ(achievementbook::titleKey("ZORM_CLA_GAGNE_EN_2M_ADV%i"), "");
}

// ---- the adaptive difficulty ----

using difficulty::State;

// A player who wins (or loses) every solo round of a kind, one after the other.
int roundsUntil(int wanted, int result) {
    State s;
    for (int round = 1; round <= 20; ++round) {
        s = difficulty::afterRound(s, difficulty::outcomeOf(result));
        if (s.answer == wanted) return round;
    }
    return -1;
}

TEST(DifficultyRule, AStrongPlayerGetsAMorePreciseOpponentAndAWeakOneALessPreciseOne) {
    EXPECT_EQ(roundsUntil(1, askbluai_Result_Won), difficulty::kTable.minRounds);
    EXPECT_EQ(roundsUntil(2, askbluai_Result_Lost), difficulty::kTable.minRounds);
    EXPECT_EQ(roundsUntil(2, askbluai_Result_Abandoned), difficulty::kTable.minRounds);
    EXPECT_LE(difficulty::kTable.minRounds, 5);
    // Draws only: just on the target, no answer.
    EXPECT_EQ(roundsUntil(1, askbluai_Result_Draw), -1);
    EXPECT_EQ(roundsUntil(2, askbluai_Result_Draw), -1);
}

TEST(DifficultyRule, AnAnswerHoldsUntilTheShareCrossesBackOverTheTarget) {
    struct Case {
        const char* before;  // "ANSWER:OUTCOMES"
        char outcome;
        const char* after;
    };
    const Case cases[] = {
        // Too few rounds: no answer whatever they are.
        {"0:WW", 'W', "0:WWW"},
        {"0:WWW", 'W', "1:WWWW"},
        {"0:LLL", 'L', "2:LLLL"},
        // 5 of 7 won (0.71): raised; 4 of 8 (0.5) held until it reaches the target.
        {"0:WWLWLW", 'W', "1:WWLWLWW"},
        {"1:WWLWLWW", 'L', "1:WWLWLWWL"},
        {"1:WWLWLWWL", 'L', "0:WLWLWWLL"},
        // 5 of 8 after a lowering: still under the raise, back to 0 at the target.
        {"2:LLLLLLWW", 'W', "2:LLLLLWWW"},
        {"2:LLLLWWWW", 'L', "0:LLLWWWWL"},
        // A player who collapses goes from 1 straight to 2.
        {"1:WWLLLLLL", 'L', "2:WLLLLLLL"},
        // The window keeps the last eight rounds.
        {"0:LLLLLLLL", 'W', "2:LLLLLLLW"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(difficulty::afterRound(State::parse(c.before), c.outcome).text(), c.after) << c.before;
    // A damaged state counts as a new player.
    for (const char* bad : {"", "3:WW", "1WW", "1:WXW", "x:"})
        EXPECT_EQ(State::parse(bad).text(), "0:") << bad;
}

TEST(DifficultyRule, OnlySoloRoundsCount) {
    EXPECT_EQ(difficulty::soloKindOf("Numbers_03"), difficulty::RoundKind::Numbers);
    EXPECT_EQ(difficulty::soloKindOf("Letters_10"), difficulty::RoundKind::Letters);
    for (const char* other : {"Numbers_Train", "Letters_Train", "Numbers_", "", "Duo_01", "Numbers_3a"})
        EXPECT_EQ(difficulty::soloKindOf(other), std::nullopt) << other;
    EXPECT_EQ(difficulty::outcomeOf(7), 0);
}

// The answer given to each round makes its opponent stronger after wins and
// weaker after losses, whichever way the round reads it: the numbers
// opponent's spread from the best result, the letters opponent's aimed length.
TEST_F(StoreTest, WinsMakeBothKindsOfOpponentStrongerAndLossesWeaker) {
    // The mean length the letters opponent aims at, for each of its four levels, given an answer.
    auto meanAimedLength = [](int answer) {
        double total = 0;
        int count = 0;
        for (int level = 1; level <= 4; ++level)
            for (int u = 0; u < 100; ++u) {
                engine::Random::script({u});
                total += WordSearch::nbLettersForDifficulty(level, 3, [answer] { return answer; });
                ++count;
            }
        engine::Random::clearScript();
        return total / count;
    };
    auto spreadSum = [](int answer) {
        int total = 0;
        for (int level = 1; level <= 4; ++level) total += NumbersOpponent::spread(level, answer);
        return total;
    };
    const struct {
        const char* name;
        int result;
        bool stronger;
    } runs[] = {{"four wins", askbluai_Result_Won, true}, {"four losses", askbluai_Result_Lost, false}};
    store_->setIntegerForKey("currentPlayer", 1);
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        store_->clear();
        store_->setIntegerForKey("currentPlayer", 1);
        difficulty::LocalDifficulty service;
        for (const char* tag : {"Numbers_04", "Letters_04"})
            for (int i = 0; i < difficulty::kTable.minRounds; ++i) {
                service.stageStarted(*store_, tag);
                service.stageEnded(*store_, run.result);
            }
        service.askBLUDiff(*store_, "Numbers_05");
        const int numbers = service.getBLUDiff();
        service.askBLUDiff(*store_, "Letters_05");
        const int letters = service.getBLUDiff();
        ASSERT_NE(numbers, 0);
        ASSERT_NE(letters, 0);
        if (run.stronger) {
            EXPECT_LT(spreadSum(numbers), spreadSum(0));
            EXPECT_GT(meanAimedLength(letters), meanAimedLength(0));
        } else {
            EXPECT_GT(spreadSum(numbers), spreadSum(0));
            EXPECT_LT(meanAimedLength(letters), meanAimedLength(0));
        }
    }
}

TEST_F(StoreTest, TheServiceKeepsEachProfileAndKindApartAndAnswersAtOnce) {
    difficulty::LocalDifficulty service;
    auto play = [&](const std::string& tag, int result) {
        service.stageStarted(*store_, tag);
        service.askBLUDiff(*store_, tag);
        const int answer = service.getBLUDiff();
        service.stageEnded(*store_, result);
        return answer;
    };
    store_->setIntegerForKey("currentPlayer", 1);
    for (int i = 0; i < 4; ++i) play("Numbers_02", askbluai_Result_Won);
    // A round reported twice (a screen rebuilt) and a training round count nothing.
    service.stageEnded(*store_, askbluai_Result_Lost);
    for (int i = 0; i < 4; ++i) play("Numbers_Train", askbluai_Result_Lost);
    EXPECT_EQ(store_->getStringForKey(difficulty::storeKey(difficulty::RoundKind::Numbers, 1)), "1:WWWW");
    EXPECT_EQ(play("Letters_02", askbluai_Result_Lost), 0);

    // Another profile starts afresh; the state survives a restart.
    store_->setIntegerForKey("currentPlayer", 2);
    EXPECT_EQ(play("Numbers_05", askbluai_Result_Lost), 0);
    reopen();
    difficulty::LocalDifficulty afterRestart;
    store_->setIntegerForKey("currentPlayer", 1);
    afterRestart.askBLUDiff(*store_, "Numbers_07");
    EXPECT_EQ(afterRestart.getBLUDiff(), 1);
    afterRestart.askBLUDiff(*store_, "Letters_07");
    EXPECT_EQ(afterRestart.getBLUDiff(), 0);
    afterRestart.askBLUDiff(*store_, "Numbers_Train");
    EXPECT_EQ(afterRestart.getBLUDiff(), 0);
}

}  // namespace
