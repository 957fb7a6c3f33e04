// The answer row of the letters round as a player moves the tiles: taps, drops
// on free slots, a placed tile carried over its neighbours or off the row.
#include <gtest/gtest.h>

#include <string>

#include "letters/LettersRound.h"

namespace {

class LettersRoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string draw = "maisonetre";
        for (int i = 0; i < LettersRound::kLetterCount; ++i) {
            round.show(draw[static_cast<std::size_t>(i)]);
            round.next();
        }
        round.startEntry();
    }
    // The centre of answer slot k, and a point inside its square away from the centre.
    static engine::Vec2 slot(int k) {
        const engine::Rect r = LettersRound::dropRect(k);
        return {(r.minX() + r.maxX()) / 2, (r.minY() + r.maxY()) / 2};
    }
    static engine::Vec2 corner(int k) {
        const engine::Rect r = LettersRound::dropRect(k);
        return {r.maxX() - 1, r.minY() + 1};
    }
    void place(const std::string& tiles) {
        for (const char c : tiles) round.append(c - '0');
    }

    LettersRound round{RoundMode::Training};
};

TEST_F(LettersRoundTest, TappedOrDroppedOnAFreeSlotATileGoesToTheEndOfTheRow) {
    EXPECT_EQ(round.drop(3, {500, 408}, true), LettersRound::Drop::Appended);  // tapped at home
    EXPECT_EQ(round.drop(1, corner(7), false), LettersRound::Drop::Appended) << "dropped on slot 8";
    EXPECT_EQ(round.word(), "sa");
    EXPECT_EQ(round.tileAt(1), 1) << "in the first free slot, whichever free slot it was dropped on";
    EXPECT_EQ(round.drop(2, {500, 600}, false), LettersRound::Drop::Home) << "dropped off the row";
    EXPECT_EQ(round.slotOf(2), -1);
}

TEST_F(LettersRoundTest, APlacedTileTappedLeavesTheRowAndTheOthersCloseUp) {
    place("0123");  // "mais"
    EXPECT_EQ(round.drop(1, slot(1), true), LettersRound::Drop::TakenOut);
    EXPECT_EQ(round.word(), "mis");
    EXPECT_EQ(round.drop(3, corner(8), false), LettersRound::Drop::BackToSlot)
        << "a placed tile released over a free slot goes back to its own";
    EXPECT_EQ(round.word(), "mis");
}

TEST_F(LettersRoundTest, APlacedTileCarriedOverANeighbourChangesPlacesWithIt) {
    place("0123");  // "mais"
    round.carry(1, corner(2));
    EXPECT_EQ(round.word(), "mias");
    round.carry(1, slot(2));  // still over its new slot: nothing moves
    EXPECT_EQ(round.word(), "mias");
    round.carry(1, slot(1));
    EXPECT_EQ(round.word(), "mais");
}

TEST_F(LettersRoundTest, CarriedFurtherATileLeavesTheRowOrIsInsertedWhereItStands) {
    place("0123");               // "mais"
    round.carry(0, {480, 600});  // off the row
    EXPECT_EQ(round.word(), "ais");
    EXPECT_EQ(round.slotOf(0), -1);
    round.carry(0, slot(1));  // over an occupied slot: inserted, the others move right
    EXPECT_EQ(round.word(), "amis");
    round.carry(1, slot(2));  // two slots away from its own: out, then in at once
    EXPECT_EQ(round.word(), "mias");
    round.carry(2, slot(3));  // beyond the last tile once out of its place: out of the row
    EXPECT_EQ(round.word(), "mas");
    round.carry(4, slot(0));  // a tile from home carried over the row
    EXPECT_EQ(round.word(), "omas");
    round.carry(5, slot(7));  // over a free slot: it waits for the drop
    EXPECT_EQ(round.slotOf(5), -1);
    EXPECT_EQ(round.drop(5, slot(7), false), LettersRound::Drop::Appended);
    EXPECT_EQ(round.word(), "omasn");
}

TEST_F(LettersRoundTest, TheUndoTakesBackTheLastTileAndTheRowHoldsTen) {
    place("0123456789");
    EXPECT_EQ(round.word(), "maisonetre");
    round.append(0);
    EXPECT_EQ(round.answerCount(), 10);
    EXPECT_EQ(round.removeLast(), 9);
    EXPECT_EQ(round.word(), "maisonetr");
    round.clearRow();
    EXPECT_EQ(round.removeLast(), -1);
    EXPECT_EQ(round.word(), "");
}

}  // namespace

namespace {

TEST(LettersRoundDraw, WhoChoosesFirstGoesByTheGamesPlayedAndBetweenDevicesByWhoStarts) {
    struct Case {
        RoundMode mode;
        int gamesPlayed;
        bool starts;
        bool secondFirst;
    };
    for (const Case& c : {
             Case{RoundMode::Solo, 0, false, false},
             Case{RoundMode::Solo, 2, false, false},
             Case{RoundMode::Solo, 3, false, true},
             Case{RoundMode::Solo, 7, true, true},
             Case{RoundMode::LocalDuo, 4, false, false},
             Case{RoundMode::LocalDuo, 11, false, true},
             Case{RoundMode::ConnectedDuo, 0, true, false},
             Case{RoundMode::ConnectedDuo, 0, false, true},
             Case{RoundMode::ConnectedDuo, 3, true, true},
             Case{RoundMode::ConnectedDuo, 3, false, false},
         }) {
        LettersRound round(c.mode);
        EXPECT_EQ(round.chooseFirst(c.gamesPlayed, c.starts), c.secondFirst)
            << c.mode.kind() << " after " << c.gamesPlayed << (c.starts ? ", starting" : "");
        EXPECT_EQ(round.secondChooses(), c.secondFirst);
    }
}

TEST(LettersRoundDraw, TheTurnPassesAfterEachLetterUntilTheTenth) {
    // The turns alternate. In solo the computer's turn ends when the screen has
    // shown its pick; until then its letter leaves the turn with it.
    struct Case {
        RoundMode mode;
        std::string turns;  // '1' player 1's turn, '2' the second player's, '.' the draw over
    } cases[] = {
        {RoundMode::LocalDuo, "212121212."},
        {RoundMode::ConnectedDuo, "212121212."},
        {RoundMode::Solo, "212121212."},
    };
    for (const Case& c : cases) {
        LettersRound round(c.mode);
        round.chooseFirst(0, true);
        std::string turns;
        for (int letter = 0; letter < LettersRound::kLetterCount; ++letter) {
            round.show('a');
            const LettersRound::Turn turn = round.passTurn();
            turns += turn == LettersRound::Turn::DrawOver  ? '.'
                     : turn == LettersRound::Turn::Player1 ? '1'
                                                           : '2';
            if (c.mode.isSolo() && turn == LettersRound::Turn::Player1) {
                EXPECT_TRUE(round.secondChooses()) << "the computer's pick is still on screen";
                round.setSecondChooses(false);
            }
        }
        EXPECT_EQ(turns, c.turns) << c.mode.kind();
    }
}

TEST(LettersRoundDraw, TheDrawIsSaidInCapitalsOneLetterAfterTheOther) {
    LettersRound round;
    const std::string draw = "maisonetre";
    for (int i = 0; i < LettersRound::kLetterCount; ++i) round.show(i, draw[static_cast<std::size_t>(i)]);
    EXPECT_EQ(round.spokenLetters(), "M, A, I, S, O, N, E, T, R, E");
}

}  // namespace

namespace {

TEST(LettersRoundDraw, AGivenDrawIsShownInPlaceAndCountedByKind) {
    struct Case {
        std::string letters;
        std::string shown;
        int consonants, vowels;
    };
    for (const Case& c : {
             Case{"maisonetre", "maisonetre", 5, 5},
             Case{"bcdfgaeiou", "bcdfgaeiou", 5, 5},
             Case{"yxwvtsrpnm", "yxwvtsrpnm", 9, 1},
             // A short or long text fills what it can, never beyond the row.
             Case{"rat", "rat       ", 2, 1},
             Case{"abcdefghijkl", "abcdefghij", 7, 3},
         }) {
        LettersRound round;
        round.showAll(c.letters);
        EXPECT_EQ(round.letters(), c.shown) << c.letters;
        EXPECT_EQ(round.consonants(), c.consonants) << c.letters;
        EXPECT_EQ(round.vowels(), c.vowels) << c.letters;
    }
}

}  // namespace
