// The board of a numbers round: lines entered by tapping tiles and operators,
// the refusals, undo and clear board. Untimed training rounds, draw scripted.
#include <algorithm>
#include <sstream>

#include "RoundFixture.h"
#include "ScreenFixtures.h"
#include "TapPoints.h"

namespace {

using roundtest::RoundTest;
using roundtest::Tiles;

// Enters calculations on an untimed board through short scripts and compares the lines, the used
// tiles, the history and the sounds. In a script, t0 to t5 tap the drawn tiles, r0 to r4 the
// results of earlier lines, + - x / the operators, u undoes and c clears the board. openBoard must
// come first, as taps are ignored until the interface is up. Table tests run all their rows on one
// board, so each row ends with a clear.
class ChiffresEntryTest : public RoundTest {
  protected:
    // An accepted entry plays one drop sound and a refused one plays none, so this counts what the
    // board took.
    int drops(const std::vector<std::string>& sounds) {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), "Sounds/item_drop.m4v"));
    }
    // An undo or a clear plays one back sound; an undo with nothing to take back plays none.
    int backs(const std::vector<std::string>& sounds) {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), "Sounds/item_back.m4v"));
    }

    // -1 opens a round without a time limit. The sounds of the reveal are thrown away here so that
    // later counts start from zero. The default draw has two 7s, which lets a line give 0.
    void openBoard(const Tiles& tiles = {25, 4, 8, 3, 7, 7}, int target = 500) {
        ASSERT_NE(openTraining(-1, tiles, target), nullptr);
        untilInterface();
        takeSounds();
    }
};

struct EntryCase {
    const char* name;
    const char* actions;
    const char* line0;
    const char* line1;
    const char* used;
    int drops;  // accepted actions
};

// A refused entry changes neither the line nor the used tiles. In "t2 / t3" the 8 and the ÷ are
// taken, but 8 ÷ 3 leaves a remainder, so the 3 stays free and only 2 drops are heard. In "t2 t3
// /" both numbers are already placed, so it is the operator that is refused.
TEST_F(ChiffresEntryTest, LinesAreBuiltInAnyOrderAndRefusalsLeaveTheBoardAsItWas) {
    // Tiles 25 4 8 3 7 7.
    const EntryCase cases[] = {
        {"operator first", "x t0 t1", "25 × 4 = 100", "_ _ _ = _", "01", 3},
        {"operator between", "t2 - t3", "8 − 3 = 5", "_ _ _ = _", "23", 3},
        {"operator last", "t2 t3 +", "8 + 3 = 11", "_ _ _ = _", "23", 3},
        {"a result is used in the next line", "t0 x t1 r0 - t2", "25 × 4 = 100", "100 − 8 = 92", "012", 6},
        {"7 - 7 gives a 0 tile", "t4 - t5", "7 − 7 = 0", "_ _ _ = _", "45", 3},
        {"division with a remainder", "t2 / t3", "8 ÷ _ = _", "_ _ _ = _", "2", 2},
        {"operator refused after both numbers", "t2 t3 /", "8 _ 3 = _", "_ _ _ = _", "23", 2},
        {"negative result", "t3 - t2", "3 − _ = _", "_ _ _ = _", "3", 2},
        {"division by 0", "t4 - t5 t2 / r0", "7 − 7 = 0", "8 ÷ _ = _", "245", 5},
        {"a number while both are in place", "t2 t3 t4", "8 _ 3 = _", "_ _ _ = _", "23", 2},
        {"a second operator replaces the first", "t2 + x", "8 × _ = _", "_ _ _ = _", "2", 3},
        {"the replacing operator completes the line", "t2 + t3 x", "8 + 3 = 11", "_ × _ = _", "23", 4},
    };
    openBoard();
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        play(c.actions);
        EXPECT_EQ(boardLine(0), c.line0);
        EXPECT_EQ(boardLine(1), c.line1);
        EXPECT_EQ(usedTiles(), c.used);
        EXPECT_EQ(drops(takeSounds()), c.drops);
        // The clear plays a sound too; it is emptied out with takeSounds so the next row counts
        // only its own.
        play("c");
        takeSounds();
    }
}

// Tiles and operators take a tap wherever it lands on them, finger or mouse.
TEST_F(ChiffresEntryTest, ATapAnywhereOnATileOrAnOperatorEntersIt) {
    openBoard();
    engine::Node* tile = round()->getTile(2)->getButton()->getButtonItem();
    engine::Node* times = screenfixtures::findButton("bt_chiffres_multiply")->getButtonItem();
    ASSERT_NE(times, nullptr);
    const auto tilePoints = tappoints::over(tile, 5);
    // One index walks both lists and is bounded by the tile's, so this list must be at least as
    // long as that one.
    const auto timesPoints = tappoints::over(times, 6);
    for (engine::TouchKind kind : tappoints::kinds()) {
        for (std::size_t k = 0; k < tilePoints.size(); ++k) {
            SCOPED_TRACE("tile 8, " + tappoints::describe(tilePoints[k], kind));
            engine::Driver::tap(tilePoints[k].at.x, tilePoints[k].at.y, kind);
            EXPECT_EQ(boardLine(0), "8 _ _ = _");
            SCOPED_TRACE("then ×, " + tappoints::describe(timesPoints[k], kind));
            engine::Driver::tap(timesPoints[k].at.x, timesPoints[k].at.y, kind);
            EXPECT_EQ(boardLine(0), "8 × _ = _");
            play("c");
        }
    }
}

TEST_F(ChiffresEntryTest, ASecondOperatorLeavesOneEntryInTheHistory) {
    openBoard();
    play("t2 + x");
    // The history holds one character for each entry, 2 for a number and 1 for an operator; "21"
    // is the 8 and then the ×, with no trace of the +.
    EXPECT_EQ(history(), "21");
    EXPECT_EQ(round()->getLineOperator(0), 3);
    // × then 8 would be "12". The + removes that 1 and adds its own at the end, so the next undo
    // takes back the + and leaves the 8, without bringing the × back.
    play("c x t2 +");
    EXPECT_EQ(history(), "21");  // the operator chosen first is dropped, the new one goes last
    EXPECT_EQ(boardLine(0), "8 + _ = _");
    play("u");
    EXPECT_EQ(boardLine(0), "8 _ _ = _");
}

TEST_F(ChiffresEntryTest, ResultsAboveTheLimitAreRefused) {
    openBoard({100, 75, 50, 25, 10, 10}, 999);
    play("t0 x t1 r0 x t2");
    EXPECT_EQ(boardLine(0), "100 × 75 = 7500");
    EXPECT_EQ(boardLine(1), "7500 × _ = _");
    EXPECT_EQ(usedTiles(), "01");
}

// The fields after "before" describe the board once the undo is done. An entryState of 1 means no
// number in the current line yet, 2 the left number in place, 3 both numbers but no operator.
struct UndoCase {
    const char* name;
    const char* before;  // then one undo
    const char* line0;
    const char* used;
    int currentLine, entryState;
    const char* history;
};

// Undoing the entry that completed a line opens that line again. In "t2 - t3 x" the × already
// belongs to the second line, so the undo leaves 8 − 3 = 5 complete, the current line at 1 and the
// history at "212".
TEST_F(ChiffresEntryTest, UndoTakesBackTheLastActionOfEachKind) {
    const UndoCase cases[] = {
        {"right number, no operator yet", "t2 t3", "8 _ _ = _", "2", 0, 2, "2"},
        {"left number", "t2", "_ _ _ = _", "", 0, 1, ""},
        {"the number that completed the line", "t2 + t3", "8 + _ = _", "2", 0, 2, "21"},
        {"operator after the left number", "t2 +", "8 _ _ = _", "2", 0, 2, "2"},
        {"operator on a fresh line", "x", "_ _ _ = _", "", 0, 1, ""},
        {"the operator that completed the line", "t2 t3 -", "8 _ 3 = _", "23", 0, 3, "22"},
        {"operator first on the second line", "t2 - t3 x", "8 − 3 = 5", "23", 1, 1, "212"},
        {"nothing to undo", "", "_ _ _ = _", "", 0, 1, ""},
    };
    openBoard();
    for (const UndoCase& c : cases) {
        SCOPED_TRACE(c.name);
        play(c.before);
        takeSounds();
        play("u");
        EXPECT_EQ(boardLine(0), c.line0);
        EXPECT_EQ(boardLine(1), "_ _ _ = _");
        EXPECT_EQ(usedTiles(), c.used);
        EXPECT_EQ(round()->getCurrentLine(), c.currentLine);
        EXPECT_EQ(round()->getEntryState(), c.entryState);
        EXPECT_EQ(history(), c.history);
        EXPECT_EQ(backs(takeSounds()), *c.before ? 1 : 0);
        play("c");
    }
}

TEST_F(ChiffresEntryTest, UndoneLinesCanBeEnteredAgain) {
    openBoard();
    play("t0 x t1 r0 - t2");
    play("u u");  // the 8, then the minus
    EXPECT_EQ(boardLine(1), "100 _ _ = _");
    EXPECT_EQ(usedTiles(), "01");
    play("u u");  // the 100 of line 2, then the 4 that completed line 1
    EXPECT_EQ(boardLine(0), "25 × _ = _");
    EXPECT_EQ(boardLine(1), "_ _ _ = _");
    EXPECT_EQ(usedTiles(), "0");
    play("t3 t4 u u u u");  // 7, 3, the times, 25
    EXPECT_EQ(boardLine(0), "_ _ _ = _");
    EXPECT_EQ(usedTiles(), "");
    EXPECT_EQ(history(), "");
    play("t2 + t3");
    EXPECT_EQ(boardLine(0), "8 + 3 = 11");
}

TEST_F(ChiffresEntryTest, ClearBoardEmptiesEveryLine) {
    openBoard();
    play("t0 x t1 r0 - t2 r1 + t3 t4");
    EXPECT_EQ(boardLine(2), "92 + 3 = 95");
    EXPECT_EQ(boardLine(3), "7 _ _ = _");
    play("c");
    for (int line = 0; line < 5; ++line) EXPECT_EQ(boardLine(line), "_ _ _ = _") << line;
    EXPECT_EQ(usedTiles(), "");
    EXPECT_EQ(history(), "");
    EXPECT_EQ(round()->getCurrentLine(), 0);
    EXPECT_EQ(round()->getEntryState(), 1);
    // boardLine writes "=" even for an empty line, so it cannot tell whether the equals pictures
    // are hidden; they are looked up by name instead.
    for (engine::Node* equal : engine::Driver::findAll([](engine::Node* n) {
             auto* s = dynamic_cast<engine::Sprite*>(n);
             return s && s->getPictureName() == "ct_chiffres_egal.png";
         }))
        EXPECT_FALSE(onScreen(equal));
    // One sound for the whole clear, though it removes ten entries.
    EXPECT_EQ(backs(takeSounds()), 1);
    play("t5 + t4");
    EXPECT_EQ(boardLine(0), "7 + 7 = 14");
}

TEST_F(ChiffresEntryTest, AfterTheFifthLineOnlyUndoWorks) {
    openBoard({1, 2, 3, 4, 5, 6}, 999);
    play("t0 + t1 r0 + t2 r1 + t3 r2 + t4 r3 + t5");
    EXPECT_EQ(boardLine(4), "15 + 6 = 21");
    // Lines count from 0, so 5 is one past the last line.
    EXPECT_EQ(round()->getCurrentLine(), 5);
    takeSounds();
    play("r4 x");  // the fifth result cannot be used; no line follows
    EXPECT_EQ(drops(takeSounds()), 0);
    EXPECT_EQ(round()->getCurrentLine(), 5);
    // Five lines of three entries each; the refused r4 and x added nothing.
    EXPECT_EQ(history().size(), 15u);
    screenshot("entry_five_lines.png");
    play("u");
    EXPECT_EQ(boardLine(4), "15 + _ = _");
    EXPECT_EQ(usedTiles(), "01234");
}

TEST_F(ChiffresEntryTest, TilesCannotBePressedBeforeTheInterfaceAppears) {
    // openBoard would wait for the interface, so the round is opened directly. After 3 s the tiles
    // can be seen but must not yet react.
    ASSERT_NE(openTraining(-1, {25, 4, 8, 3, 7, 7}, 500), nullptr);
    fastWait(3.0f);
    EXPECT_TRUE(onScreen(round()->getTile(0)->getLabel()));
    play("t0 x");
    EXPECT_EQ(boardLine(0), "_ _ _ = _");
    EXPECT_EQ(history(), "");
    untilInterface();
    play("t0");
    EXPECT_EQ(boardLine(0), "25 _ _ = _");
}

TEST_F(ChiffresEntryTest, PlainPlateOnlyFadesItsLabel) {
    openBoard();
    // A plate made this way has no button, so setUsed, setIsEnabled and setUnused must all cope
    // with a null one.
    NumberElement* plate = NumberElement::NumberWithValue(42, engine::Vec2(0, 0));
    EXPECT_EQ(plate->getButton(), nullptr);
    plate->setUsed();
    EXPECT_EQ(plate->getLabel()->getOpacity(), 120);
    plate->setIsEnabled(true);  // nothing to enable
    plate->setUnused();
    EXPECT_EQ(plate->getLabel()->getOpacity(), 255);
}

}  // namespace
