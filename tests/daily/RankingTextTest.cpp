// The day's ranking as the game reads it from the server: what it shows of
// each line, and what it refuses as no ranking at all.
#include <gtest/gtest.h>

#include "bridge/DailyLink.h"

namespace {

using bridge::DailyLink;
using bridge::DailyRanking;

TEST(RankingText, ReadsTheLinesAndShowsOnlyNamesFitToShow) {
    const std::optional<DailyRanking> r = DailyRanking::parse(
        "day 20270102\nplayers 4\n"
        "1 18 245 Émile\n"
        "2 15 300 Jean Luc\n"    // a space inside a name is the player's own
        "3 12 310 Bob\x1b[2J\n"  // a control character: never shown
        "4 7 450 NeufLettres\n"  // longer than a profile name
        "own 2\n");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->day, 20270102);
    EXPECT_EQ(r->players, 4);
    EXPECT_EQ(r->own, 2);
    const std::vector<DailyRanking::Line> expected = {
        {1, 18, 245, "Émile"}, {2, 15, 300, "Jean Luc"}, {3, 12, 310, "?"}, {4, 7, 450, "?"}};
    EXPECT_EQ(r->top, expected);
}

TEST(RankingText, RefusesWhatIsNoRanking) {
    const char* const cases[] = {
        "",                                         // nothing
        "no ranking\n",                             // the 503's text
        "day 20270102\nplayers 1\n1 18 245 Léa\n",  // cut before its end
        "day 20270102\nplayers 1\n1 x 245 Léa\nown 0\n",
        "day 20270102\nplayers 1\n0 18 245 Léa\nown 0\n",
        "day 20270102\nplayers 1\n1 -3 245 Léa\nown 0\n",
        "day 20270102\nplayers 1\n1 18\nown 0\n",
        "day 20270102\nplayers -1\nown 0\n",
    };
    for (const char* body : cases) EXPECT_FALSE(DailyRanking::parse(body).has_value()) << body;
}

TEST(RankingText, TheQuestionCarriesTheNamePercentEncoded) {
    EXPECT_EQ(DailyLink::rankingTarget(20270102, ""), "/daily/ranking?day=20270102");
    EXPECT_EQ(DailyLink::rankingTarget(20270102, "Émile"), "/daily/ranking?day=20270102&name=%C3%89mile");
    EXPECT_EQ(DailyLink::rankingTarget(20270102, "a&b=c d"),
              "/daily/ranking?day=20270102&name=a%26b%3Dc%20d");
}

}  // namespace
