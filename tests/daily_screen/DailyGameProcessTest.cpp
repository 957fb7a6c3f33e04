// The desktop game itself with a ranking server: the program started with
// --duo-server on a real zorm-server, both on loopback, plays the day's
// challenge and finds its place in the ranking panel.
#include <gtest/gtest.h>

#include <ctime>

#include "../server/ServerProcess.h"
#include "DuoPlayers.h"
#include "daily/DailyDraw.h"

namespace {

TEST(DailyGameProcess, TheGamePostsToItsDuoServerAndShowsItsPlace) {
    servertest::ServerProcess server({"--assets", ZORM_TEST_ASSETS});
    ASSERT_NE(server.port(), 0) << server.log();
    servertest::TempDir dir;
    duoplay::Player lea = duoplay::playedProfile(dir.path(), "lea", "Léa", 3);
    lea.server = "ws://127.0.0.1:" + std::to_string(server.port()) + "/duo";

    // The day of the real clock, the server's: the first two plates added, no word.
    const daily::Draw draw = daily::Draw::forDay(daily::parisDay(std::time(nullptr)));
    const std::string shot = ZORM_TEST_BINARY_DIR "/screenshots/daily_ranking_desktop.png";
    lea.start(
        duoplay::toMainMenu() +
        "wait 2\ntap 868 562\nuntil DailyScene 30\nwait 1\ntap 908 52\nuntil ChiffresScene 30\nwait 6.5\n"
        "type " +
        std::to_string(draw.plates[0]) + "+" + std::to_string(draw.plates[1]) +
        "\nwait 1\nkey Return\nuntil LettresScene 60\nwait 50\nuntil DailyScene 60\nwait 1\n"
        // Classement, near its edge; then the place, once the result is in.
        "tap 940 600\nuntil-text 30 Votre place\u00a0: 1er sur 1 joueur\nwait 0.5\nscreenshot " +
        shot + "\n");
    EXPECT_EQ(lea.finish(120), 0) << std::ifstream(lea.log()).rdbuf() << server.log();
}

}  // namespace
