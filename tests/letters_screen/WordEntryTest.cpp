// Forming a word: tiles tapped and dragged between the drawn row and the
// answer row, the cancel buttons, and the answer stored at validation.
#include "LettersFixture.h"
#include "TapPoints.h"

using letterstest::LettersTest;

namespace {

using engine::Driver;

// Each test begins with an empty answer row in a round whose tiles can be touched. Tiles are named
// by their index in the draw, 0 to 9, which stays the same wherever they stand; slots are counted
// from the left of the answer row.
class WordEntryTest : public LettersTest {
  protected:
    // A small device: a frame costs its pixels, and every test waits for the draw.
    WordEntryTest() { frameSize = {568, 360}; }

    // An untimed training round with its ten letters in and the entry shown.
    void SetUp() override {
        LettersTest::SetUp();
        // A fatal failure in the base set-up only leaves that function, so without this check the
        // code below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        r = showTraining(-1);
        ASSERT_NE(r, nullptr);
        // Gives the letters time to arrive; the next line confirms that the entry is really open
        // before a test touches a tile.
        Driver::wait(3.6f);
        ASSERT_TRUE(r->getInterfaceShown());
    }

    // Indexes of the tiles in the answer row, in word order.
    std::vector<int> row() const {
        std::vector<int> out;
        // Collects the draw index, not the slot: tiles 4, 1 and 7 tapped in that order read {4, 1,
        // 7}.
        for (int k = 0; k < r->getAnswerCount(); ++k) out.push_back(r->getAnswerTile(k)->getIndexPos());
        return out;
    }

    // Every tile where the row says: placed tiles on their slots, the others at home.
    void expectTilesInPlace() const {
        // Marked by draw index while walking the row, so the second loop examines exactly the
        // tiles the row does not hold.
        std::vector<bool> placed(10, false);
        for (int k = 0; k < r->getAnswerCount(); ++k) {
            LetterElement* t = r->getAnswerTile(k);
            placed[static_cast<std::size_t>(t->getIndexPos())] = true;
            EXPECT_TRUE(t->getIsUsed());
            EXPECT_EQ(t->getTargetPos(), k);
            // The comparison is exact, so it holds only once a tile rests on its slot. Call this
            // helper after the finger is lifted, not while a tile is carried.
            EXPECT_EQ(t->getPosition(), slotAt(k)) << "tile " << t->getIndexPos();
        }
        for (int i = 0; i < 10; ++i) {
            if (placed[static_cast<std::size_t>(i)]) continue;
            EXPECT_FALSE(r->getTile(i)->getIsUsed()) << i;
            EXPECT_EQ(r->getTile(i)->getPosition(), home(i)) << "tile " << i;
        }
    }

    void tapTiles(std::initializer_list<int> indexes) {
        // Taps the home positions, so the listed tiles must still be at home; the order given
        // becomes the word order.
        for (int i : indexes) tap(home(i));
    }

    // Set again for each test by SetUp(), after the round is shown.
    LettresScene* r = nullptr;
};

TEST_F(WordEntryTest, TappedTilesFillTheRowAndTappingOneSendsItHome) {
    tapTiles({4, 1, 7});
    EXPECT_EQ(row(), (std::vector<int>{4, 1, 7}));
    expectTilesInPlace();
    EXPECT_TRUE(onScreen(r->getTile(7)));

    // Takes out the sounds of the three entries, so the list read further down holds only what the
    // next tap caused.
    takeSounds();
    // Slot 1 holds tile 1. Once it leaves, tile 7 closes the gap and moves from slot 2 to slot 1.
    tap(slotAt(1));
    EXPECT_EQ(row(), (std::vector<int>{4, 7}));
    expectTilesInPlace();
    const auto sounds = takeSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Sounds/item_back.m4v"), sounds.end());
}

// A tap is a touch that never moved the tile, wherever it lands on it: at
// home it enters the tile, on the answer row it sends the tile home.
TEST_F(WordEntryTest, ATapAnywhereOnATileEntersItAndAnywhereOnAPlacedTileSendsItHome) {
    LetterElement* tile = r->getTile(3);
    // One trip to the row and back records the tile's box in both places, which gives the areas
    // the touch points below are spread over.
    const engine::Rect atHome = Driver::boxOf(tile);
    tap(home(3));
    const engine::Rect placed = Driver::boxOf(tile);
    tap(slotAt(0));
    // Every pass of the loop needs an empty row, since it expects tile 3 alone after the first
    // tap.
    ASSERT_EQ(r->getAnswerCount(), 0);
    for (engine::TouchKind kind : tappoints::kinds()) {
        const auto homePoints = tappoints::over(atHome, 3);
        const auto slotPoints = tappoints::over(placed, 4);
        // The same index serves both lists, so the slot list must hold at least as many points as
        // the home list.
        for (std::size_t k = 0; k < homePoints.size(); ++k) {
            SCOPED_TRACE(tappoints::describe(homePoints[k], kind));
            Driver::tap(homePoints[k].at.x, homePoints[k].at.y, kind);
            EXPECT_EQ(row(), (std::vector<int>{3}));
            // Drops the sound of the entry, so that the return sound found below belongs to the
            // second tap.
            takeSounds();
            // Adds to the trace above instead of replacing it, so a failure shows both the entry
            // point and the return point.
            SCOPED_TRACE("then " + tappoints::describe(slotPoints[k], kind));
            Driver::tap(slotPoints[k].at.x, slotPoints[k].at.y, kind);
            EXPECT_EQ(r->getAnswerCount(), 0);
            expectTilesInPlace();
            const auto sounds = takeSounds();
            EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Sounds/item_back.m4v"), sounds.end());
        }
    }
}

TEST_F(WordEntryTest, DraggingOverAnOccupiedSlotInsertsBeforeTheFingerIsLifted) {
    tapTiles({0, 1, 2});
    Driver::touchDown(0, home(5).x, home(5).y);
    Driver::frames(1);
    // A stop away from the row first, so the tile is already being carried when it comes over the
    // slot.
    Driver::touchMove(0, 400, 320);
    Driver::frames(1);
    // dropAt() gives the finger position that brings the tile onto a slot. It differs from
    // slotAt() because the tile is carried above the finger.
    Driver::touchMove(0, dropAt(1).x, dropAt(1).y);
    Driver::frames(1);
    // Still held: the tiles of slots 1 and 2 already stand on slots 2 and 3.
    EXPECT_EQ(row(), (std::vector<int>{0, 5, 1, 2}));
    EXPECT_EQ(r->getTile(1)->getPosition(), slotAt(2));
    EXPECT_EQ(r->getTile(2)->getPosition(), slotAt(3));
    EXPECT_TRUE(near(r->getTile(5)->getPosition(), slotAt(1)));  // carried 90 points above the finger

    Driver::touchUp(0, dropAt(1).x, dropAt(1).y);
    Driver::frames(1);
    // The insertion happened during the move, so lifting the finger must only settle the tile and
    // not enter it again.
    EXPECT_EQ(row(), (std::vector<int>{0, 5, 1, 2}));
    expectTilesInPlace();
}

TEST_F(WordEntryTest, APlacedTileSwapsOneNeighbourAtATime) {
    tapTiles({0, 1, 2});
    Driver::touchDown(0, slotAt(2).x, slotAt(2).y);
    Driver::frames(1);
    // Still over its own slot apart from 10 points sideways, so no neighbour changes place.
    Driver::touchMove(0, dropAt(2).x + 10, dropAt(2).y);
    Driver::frames(1);
    EXPECT_EQ(row(), (std::vector<int>{0, 1, 2}));
    Driver::touchMove(0, dropAt(1).x, dropAt(1).y);
    Driver::frames(1);
    // Tile 2 has passed tile 1 only; tile 0 keeps slot 0 until the next move carries tile 2 over
    // it.
    EXPECT_EQ(row(), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(r->getTile(1)->getPosition(), slotAt(2));
    Driver::touchMove(0, dropAt(0).x, dropAt(0).y);
    Driver::frames(1);
    EXPECT_EQ(row(), (std::vector<int>{2, 0, 1}));
    // The displaced tile already stands on its new slot while the finger is down.
    EXPECT_EQ(r->getTile(0)->getPosition(), slotAt(1));
    Driver::touchUp(0, dropAt(0).x, dropAt(0).y);
    Driver::frames(1);
    expectTilesInPlace();
}

TEST_F(WordEntryTest, APlacedTileDraggedOutAndReleasedAwayGoesHome) {
    tapTiles({0, 1, 2});
    // The release point is off the row, so tile 1 goes home and tile 2 closes up from slot 2 to
    // slot 1.
    Driver::drag(slotAt(1).x, slotAt(1).y, 500, 520);
    EXPECT_EQ(row(), (std::vector<int>{0, 2}));
    expectTilesInPlace();
}

TEST_F(WordEntryTest, ATileDroppedOnAnyFreeSlotTakesTheFirstFreeOne) {
    tapTiles({0, 1, 2});
    // Slot 7 is free, but the word must stay without gaps, so tile 5 lands in slot 3, right after
    // the three placed tiles.
    Driver::drag(home(5).x, home(5).y, dropAt(7).x, dropAt(7).y);
    EXPECT_EQ(row(), (std::vector<int>{0, 1, 2, 5}));
    expectTilesInPlace();
}

TEST_F(WordEntryTest, ATileReleasedAwayFromTheRowGoesHome) {
    Driver::drag(home(3).x, home(3).y, 480, 560);
    EXPECT_EQ(r->getAnswerCount(), 0);
    expectTilesInPlace();
}

TEST_F(WordEntryTest, APlacedTileReleasedOverAFreeSlotStaysInItsOwnSlot) {
    tapTiles({0, 1, 2});
    // Moved a little within its own slot, then released over free slot 7
    // without a move in between: it is not entered a second time.
    Driver::touchDown(0, slotAt(0).x, slotAt(0).y);
    Driver::frames(1);
    // Small enough to remain over slot 0, yet it is a move, so the release does not count as a tap
    // that would send the tile home.
    Driver::touchMove(0, dropAt(0).x + 14, dropAt(0).y + 10);
    Driver::frames(1);
    // The release carries new coordinates that no move announced. Handling it as a drop on a free
    // slot would list tile 0 twice.
    Driver::touchUp(0, dropAt(7).x, dropAt(7).y);
    Driver::frames(1);
    EXPECT_EQ(row(), (std::vector<int>{0, 1, 2}));
    expectTilesInPlace();
}

TEST_F(WordEntryTest, ASecondFingerMovesNothingWhileATileIsCarried) {
    Driver::touchDown(0, home(1).x, home(1).y);
    Driver::frames(1);
    Driver::touchDown(1, home(4).x, home(4).y);
    Driver::frames(1);
    Driver::touchMove(1, 480, 520);
    // The carried tile must go on following finger 0 although finger 1 has moved in between.
    Driver::touchMove(0, dropAt(0).x, dropAt(0).y);
    Driver::frames(1);
    EXPECT_TRUE(near(r->getTile(4)->getPosition(), home(4)));
    // The second finger lifts first, off the row. This must neither drop tile 1 nor place tile 4.
    Driver::touchUp(1, 480, 520);
    Driver::touchUp(0, dropAt(0).x, dropAt(0).y);
    Driver::frames(1);
    EXPECT_EQ(row(), (std::vector<int>{1}));
    expectTilesInPlace();
}

// With the mouse nothing hides the tile: it is carried under the pointer itself
// and dropped where the pointer (and the tile) is.
TEST_F(WordEntryTest, AMouseCarriesTheTileUnderThePointerAndDropsItThere) {
    struct Move {
        const char* name;
        std::vector<int> placed;  // tapped in first
        engine::Vec2 from, to;
        std::vector<int> row;  // afterwards
    };
    const Move moves[] = {
        {"a tile put on a free slot", {0, 1}, home(5), slotAt(6), {0, 1, 5}},
        {"a tile put on an occupied slot", {0, 1}, home(5), slotAt(0), {5, 0, 1}},
        {"a placed tile slid along the row", {0, 1, 2}, slotAt(0), slotAt(1), {1, 0, 2}},
        {"a placed tile slid to the end of the word", {0, 1, 2}, slotAt(0), slotAt(2), {1, 2, 0}},
        {"a placed tile lifted off the row", {0, 1, 2}, slotAt(1), {480, 520}, {0, 2}},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        // The cases share one scene, so each starts by sending home what the previous one left on
        // the row.
        tap({110, 60});  // cancel all
        for (int i : m.placed) tap(home(i));
        Driver::touchDown(0, m.from.x, m.from.y, engine::TouchKind::Mouse);
        Driver::frames(1);
        // A stop halfway makes the drag two moves, so a tile crossing several slots does not jump
        // straight to the last one.
        const engine::Vec2 middle = (m.from + m.to) * 0.5f;
        LetterElement* carried = nullptr;
        // Finds the tile by the place it is picked up from, at home or on a slot. The exact match
        // also requires that pressing alone has not shifted it.
        for (int i = 0; i < 10; ++i)
            if (r->getTile(i)->getPosition() == m.from) carried = r->getTile(i);
        ASSERT_NE(carried, nullptr);
        for (engine::Vec2 p : {middle, m.to}) {
            Driver::touchMove(0, p.x, p.y);
            Driver::frames(1);
        }
        // Checked before the release, while the tile still follows the pointer and has not been
        // settled by the row.
        EXPECT_TRUE(near(carried->getPosition(), m.to)) << "drawn under the pointer";
        Driver::touchUp(0, m.to.x, m.to.y);
        Driver::frames(1);
        // Sliding tile 0 from slot 0 to slot 2 turns {0, 1, 2} into {1, 2, 0}: the tiles it passes
        // each move one slot left.
        EXPECT_EQ(row(), m.row);
        expectTilesInPlace();
    }
}

TEST_F(WordEntryTest, CancelTakesBackTheLastTileAndCancelAllEveryTile) {
    takeSounds();
    tap({480, 60});  // cancel, nothing placed
    EXPECT_EQ(r->getAnswerCount(), 0);
    auto sounds = takeSounds();
    // With an empty row the button must stay silent as well as change nothing.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Sounds/item_back.m4v"), 0);

    tapTiles({6, 2, 9, 0});
    // Takes back tile 0, the last one entered, not the tile with the highest index.
    tap({480, 60});
    EXPECT_EQ(row(), (std::vector<int>{6, 2, 9}));
    expectTilesInPlace();

    takeSounds();
    tap({110, 60});  // cancel all
    EXPECT_EQ(r->getAnswerCount(), 0);
    expectTilesInPlace();
    sounds = takeSounds();
    // Only three tiles were on the row, yet ten sounds are expected: cancel all plays one for
    // every tile of the draw, not one for each tile it removes.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Sounds/item_back.m4v"), 10);
}

TEST_F(WordEntryTest, TheBestWordEnteredIsStoredValidInCapitals) {
    // The best word may carry accents while the drawn letters are plain lowercase, so it is
    // converted before the two are matched.
    const std::string best = context()->convertWord(context()->getPlayBestLTWord());
    ASSERT_GE(best.size(), 2u) << r->getDrawnLetters();
    EXPECT_GE(context()->getLongestWordList()->count(), 1u);
    // A letter that occurs twice needs two different tiles, so a tile already tapped is skipped in
    // the search.
    std::vector<bool> used(10, false);
    std::string expected;
    for (char c : best) {
        int i = 0;
        while (i < 10 &&
               (used[static_cast<std::size_t>(i)] || r->getDrawnLetters()[static_cast<std::size_t>(i)] != c))
            ++i;
        // Stops the test before an index of 10 could reach past the used list and the tiles.
        ASSERT_LT(i, 10) << best << " from " << r->getDrawnLetters();
        used[static_cast<std::size_t>(i)] = true;
        tap(home(i));
        expected += static_cast<char>(c - 'a' + 'A');
    }
    // The row gives its letters in lowercase; the capitals appear only in the answer stored at
    // validation.
    EXPECT_EQ(r->answerLetters(), best);
    screenshot("letters_training_word.png");

    tap({840, 60});  // validate
    EXPECT_TRUE(showing("FeedBackScene"));
    EXPECT_EQ(context()->getPlayP1LTWord(), expected);
    EXPECT_TRUE(context()->getPlayP1LTValidWord());
    // The play counter must go up by exactly one for the round.
    EXPECT_EQ(store()->getIntegerForKey(key("lettre_quick_play_count")), 1);
}

TEST_F(WordEntryTest, AOneLetterAnswerIsStoredButRefused) {
    // The first drawn letter as a capital, the form in which the answer is stored.
    const char letter = static_cast<char>(r->getDrawnLetters()[0] - 'a' + 'A');
    tap(home(0));
    tap({840, 60});  // validate: the round gives way to the feedback
    EXPECT_EQ(context()->getPlayP1LTWord(), std::string(1, letter));
    EXPECT_FALSE(context()->getPlayP1LTValidWord());
    // A refused answer still counts as a round played, while the other counter below stays at
    // zero.
    EXPECT_EQ(store()->getIntegerForKey(key("lettre_quick_play_count")), 1);
    EXPECT_EQ(store()->getIntegerForKey(key("lettre_quick_mlpl8_count")), 0);
}

}  // namespace
