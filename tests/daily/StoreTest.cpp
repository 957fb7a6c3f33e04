// A profile's days of challenge: the first play of a day counts, replays are
// practice, streaks follow the calendar, and a clock put forward or back
// never counts a day twice.
#include <gtest/gtest.h>

#include <filesystem>

#include "daily/DailyStore.h"
#include "engine/UserDefault.h"

namespace {

using daily::Day;

// Runs a daily::Store over a real settings store in a temporary folder and checks which plays it
// counts, what it keeps and what streak it reports. Each test gets a folder of its own, removed at
// the end. A play goes in through record(), whose answer says whether it counted, and the queries
// after it show what was stored.
class DailyStore : public ::testing::Test {
  protected:
    DailyStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zorm-daily-XXXXXX").string();
        // mkdtemp writes the folder's real name over the six X's of the string it is given, so the
        // pattern must be writable and end in them.
        dir_ = ::mkdtemp(pattern.data());
        store_ = std::make_unique<engine::UserDefault>(dir_);
    }
    ~DailyStore() override {
        // Let go before the folder is removed, because the store works on files in it.
        store_.reset();
        std::filesystem::remove_all(dir_);
    }
    static daily::Result played(const Day& day, int points) {
        return daily::Result{day.number(), "Jo", {}, "", 100, 200, points};
    }

    std::string dir_;
    std::unique_ptr<engine::UserDefault> store_;
};

TEST_F(DailyStore, TheFirstPlayOfADayCountsAndReplaysArePractice) {
    daily::Store days(*store_);
    const Day d{2027, 1, 2};
    EXPECT_FALSE(days.hasPlayed(1, d));
    EXPECT_TRUE(days.counts(1, d));
    EXPECT_TRUE(days.record(1, played(d, 12)));
    EXPECT_TRUE(days.hasPlayed(1, d));
    EXPECT_FALSE(days.counts(1, d));
    EXPECT_FALSE(days.record(1, played(d, 18))) << "played again the same day";
    // The first result stays: 12 points, not the 18 of the replay.
    EXPECT_EQ(days.result(1, d.number())->points, 12);
    // The counted play waits here, once, until posted() takes it off the list.
    EXPECT_EQ(days.pending(1), std::vector<int>{20270102});
    EXPECT_FALSE(days.hasPlayed(2, d)) << "each profile has its own";

    // What was flushed is there at the next start.
    engine::UserDefault again(dir_);
    daily::Store reread(again);
    EXPECT_EQ(reread.days(1), std::vector<int>{20270102});
    EXPECT_EQ(reread.result(1, 20270102)->points, 12);

    days.posted(1, 20270102);
    EXPECT_TRUE(days.pending(1).empty());
    days.forget(1);
    EXPECT_TRUE(days.days(1).empty());
    EXPECT_FALSE(days.result(1, 20270102).has_value());
}

TEST_F(DailyStore, StreaksFollowTheCalendarAndTheStoredDayDecides) {
    daily::Store days(*store_);
    // Near the end of a month, so that a streak has to run by the calendar: 20270131 is followed
    // by 20270201.
    const Day first{2027, 1, 30};
    struct Step {
        int dayOffset;  // the device's day, from the 30th of January
        bool counts;    // a play that day is counted
        int streak;     // shown after it
        int best;
        const char* what;
    };
    // Offsets 0, 1 and 2 build a streak of 3. Offset 8 leaves out 3 to 7 and starts again at 1,
    // while the best stays 3; offset 3 then lies before the stored day and is refused, and 9
    // brings the streak to 2.
    const Step steps[] = {
        {0, true, 1, 1, "a first challenge"},
        {0, false, 1, 1, "played again: practice"},
        {1, true, 2, 2, "past midnight: the next day, into February"},
        {2, true, 3, 3, "a third day running"},
        {0, false, 3, 3, "the clock put back two days: nothing counts"},
        {1, false, 3, 3, "still before the stored day"},
        {2, false, 3, 3, "the stored day itself: practice"},
        {8, true, 1, 3, "the clock put forward: five days missed, a new streak"},
        {3, false, 1, 3, "back to the true day: the later day stands, nothing counts"},
        {9, true, 2, 3, "the day after the one put forward"},
    };
    for (const Step& s : steps) {
        const Day today = first.plusDays(s.dayOffset);
        EXPECT_EQ(days.record(1, played(today, 10)), s.counts) << s.what;
        EXPECT_EQ(days.streak(1, today), s.streak) << s.what;
        EXPECT_EQ(days.bestStreak(1), s.best) << s.what;
    }
    // Five days for ten plays: the refused ones leave no entry behind.
    EXPECT_EQ(days.days(1), (std::vector<int>{20270130, 20270131, 20270201, 20270207, 20270208}));
    EXPECT_EQ(days.streak(1, first.plusDays(10)), 2) << "today not played yet: the streak holds";
    EXPECT_EQ(days.streak(1, first.plusDays(11)), 0) << "a day missed breaks it";
}

TEST_F(DailyStore, ADamagedListReadsAsTheDaysItHolds) {
    // Unreadable, impossible and empty entries are dropped, the doubled 3 January is kept once,
    // and the days come back in order.
    store_->setStringForKey(daily::Store::daysKey(1), "20270103,x,20270230,,20270102,20270103");
    EXPECT_EQ(daily::Store(*store_).days(1), (std::vector<int>{20270102, 20270103}));
}

}  // namespace
