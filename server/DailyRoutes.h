#pragma once
// The daily challenge's ranking on zorm-server: games post their day's result
// and read the day's top 100 with their own rank. The server checks every
// result itself (daily/DailyVerifier.h): it draws the day, replays the lines,
// looks the word up, counts the points; the client's points are never taken.
//
//   POST /daily/result            body: the result's text (daily/DailyResult.h)
//     200 "accepted\npoints P\nrank R\n"
//     409 "refused duplicate\n"   a second result of the profile for the day
//     422 "refused REASON\n"      any other refusal (wrong day, forged points...)
//   GET /daily/ranking?day=YYYYMMDD&name=NAME   (name percent-encoded, optional)
//     200 "day D\nplayers N\n" then one "R P T NAME" line per entry (rank,
//         points, tenths of a second, name), best first, at most 100, then
//         "own R" (0 when the name has no result)
//
// The day is the calendar day in Paris by the server's clock; a result of
// the day before is still taken (a device that was offline posts later).
#include <memory>
#include <string>

#include "Server.h"

namespace zserver {

// Adds the two routes to the core's router. Without the dictionary tables in
// settings.assetsDir (or the default place) they answer 503.
void addDailyRoutes(ServerCore& core);

// The assets folder of the game next to the program or in the build.
std::filesystem::path defaultAssetsDir(const std::filesystem::path& programDir);

}  // namespace zserver
