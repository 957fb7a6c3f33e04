// The daily ranking of a real zorm-server on loopback: two profiles post
// today's results and see each other in the day's ranking; a forged result,
// a second one, another day's and a refused name are turned away.
#include <gtest/gtest.h>

#include <ctime>

#include "RoomClient.h"
#include "ServerProcess.h"
#include "core/WordDictionary.h"
#include "daily/DailyVerifier.h"

namespace {

using servertest::ServerProcess;
namespace beast = boost::beast;
namespace net = boost::asio;
using tcp = net::ip::tcp;

// Each call opens its own connection, so tests can post in any order without sharing state. A
// failed connect or write throws and ends the test, while the error of the read goes into ec.
beast::http::response<beast::http::string_body> post(unsigned short port, const std::string& target,
                                                     const std::string& body) {
    net::io_context io;
    beast::tcp_stream stream(io);
    stream.expires_after(std::chrono::seconds(5));
    stream.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
    beast::http::request<beast::http::string_body> req{beast::http::verb::post, target, 11};
    req.set(beast::http::field::host, "127.0.0.1:" + std::to_string(port));
    // One request per connection: the stream goes out of scope on return, so the server is told
    // not to wait for another.
    req.set(beast::http::field::connection, "close");
    req.set(beast::http::field::content_type, "text/plain; charset=utf-8");
    req.body() = body;
    // Sets Content-Length from the body, so it has to come after the body is assigned; without it
    // the server could not tell where the body ends.
    req.prepare_payload();
    beast::http::write(stream, req);
    beast::flat_buffer buffer;
    beast::http::response<beast::http::string_body> res;
    beast::error_code ec;
    beast::http::read(stream, buffer, res, ec);
    return res;
}

// Holds one dictionary for the whole suite. The tests compute the day's facts and the points from
// it, and the servers they start load the same assets, so both sides arrive at the same numbers.
class DailyRanking : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite, so the word lists are loaded a single time;
    // the tests only read them.
    static void SetUpTestSuite() {
        dictionary = new WordDictionary;
        dictionary->loadAll(ZORM_TEST_ASSETS);
    }
    static void TearDownTestSuite() {
        delete dictionary;
        dictionary = nullptr;
    }
    static WordDictionary* dictionary;
};
WordDictionary* DailyRanking::dictionary = nullptr;

TEST_F(DailyRanking, TwoProfilesSeeEachOtherAndForgeriesAreRefused) {
    servertest::TempDir dir;
    // The list spells the name "Admin", and the result refused further down is signed "ADMIN": the
    // match must not depend on case.
    dir.write("refused.txt", "# names the ranking refuses\nAdmin\n");
    ServerProcess server(
        {"--assets", ZORM_TEST_ASSETS, "--refused-names", (dir.path() / "refused.txt").string()});
    // Port 0 means that the server did not come up; nothing after this could work, so the test
    // stops here and prints the log.
    ASSERT_NE(server.port(), 0) << server.log();

    // Today's draw, as every game draws it; an honest answer on it: the first
    // two plates added, and one of the longest words.
    const daily::Day today = daily::parisDay(std::time(nullptr));
    const daily::DayFacts facts = daily::DayFacts::forDay(today, *dictionary);
    ASSERT_FALSE(facts.longestWords.empty());
    const int a = facts.draw.plates[0], b = facts.draw.plates[1];
    std::string word;
    // The result carries the converted word, not the dictionary's own entry, so it is rebuilt
    // character by character.
    for (char c : WordDictionary::convertWord(facts.longestWords[0])) word += WordDictionary::min_to_MAJ(c);
    // 300 and 200 are the two times; the ranking shows their sum, 500. Points start at 0 because
    // pointsFor() needs the rest of the result before it can compute them.
    daily::Result lea{today.number(), "Léa", {{a, '+', b, a + b}}, word, 300, 200, 0};
    lea.points = daily::pointsFor(lea, facts, *dictionary).total();
    // Tom has no calculation, only the word, in 100 + 100 = 200.
    daily::Result tom{today.number(), "Tom", {}, word, 100, 100, 0};
    tom.points = daily::pointsFor(tom, facts, *dictionary).total();

    // Posted before Tom's, so the rank in the answer is 1 whatever the points are.
    auto accepted = post(server.port(), "/daily/result", daily::encode(lea));
    EXPECT_EQ(accepted.result_int(), 200) << accepted.body();
    EXPECT_EQ(accepted.body(), "accepted\npoints " + std::to_string(lea.points) + "\nrank 1\n");
    EXPECT_EQ(post(server.port(), "/daily/result", daily::encode(tom)).result_int(), 200);

    struct Refused {
        daily::Result result;
        int status;
        const char* body;
    };
    // Each refused result changes one thing and, except for the duplicate, takes a name not yet in
    // the ranking; otherwise the duplicate rule could answer in place of the rule under test.
    daily::Result forged = tom;
    forged.name = "Max";
    // Ten points more than the server finds when it computes them from the same word and times.
    forged.points += 10;
    daily::Result impossible = lea;
    impossible.name = "Noé";
    // The product is one too many, for instance 5 * 6 = 31. The points stay those of Léa's honest
    // result, yet the answer has to name the calculation.
    impossible.lines = {{a, '*', b, a * b + 1}};
    daily::Result yesterday = tom;
    yesterday.name = "Ana";
    // The day sent is in fact three days ahead of today; whatever the direction, a day other than
    // the current one is refused.
    yesterday.day = today.plusDays(3).number();
    // Same player and same day, but with no content and 0 points, so nothing in it contradicts
    // itself: the name alone makes it a duplicate, hence 409 and not 422.
    daily::Result again = lea;
    again.points = 0;
    again.lines.clear();
    again.word.clear();
    daily::Result admin = tom;
    admin.name = "ADMIN";
    const Refused refused[] = {
        {forged, 422, "refused forged points\n"}, {impossible, 422, "refused bad calculation\n"},
        {yesterday, 422, "refused wrong day\n"},  {again, 409, "refused duplicate\n"},
        {admin, 422, "refused refused name\n"},
    };
    for (const Refused& r : refused) {
        auto res = post(server.port(), "/daily/result", daily::encode(r.result));
        EXPECT_EQ(res.result_int(), r.status) << r.result.name;
        EXPECT_EQ(res.body(), r.body) << r.result.name;
    }
    // A body that cannot be read as a result gets the same status as a dishonest one.
    EXPECT_EQ(post(server.port(), "/daily/result", "points 99\n").result_int(), 422);

    // The day's ranking: by points, then time; each sees his own rank.
    const std::string day = std::to_string(today.number());
    auto ranking = servertest::httpRequest(server.port(), beast::http::verb::get,
                                           "/daily/ranking?day=" + day + "&name=Tom");
    ASSERT_EQ(ranking.result_int(), 200);
    // The draw changes every day, so the order is worked out here and not written down. With equal
    // points this is false, and Tom is first with 200 against 500.
    const bool leaFirst = lea.points > tom.points;
    const std::string leaLine = " " + std::to_string(lea.points) + " 500 Léa\n";
    const std::string tomLine = " " + std::to_string(tom.points) + " 200 Tom\n";
    // The whole body is compared, so "players 2" also proves that none of the refused results was
    // kept.
    EXPECT_EQ(ranking.body(), "day " + day + "\nplayers 2\n" +
                                  (leaFirst ? "1" + leaLine + "2" + tomLine : "1" + tomLine + "2" + leaLine) +
                                  "own " + (leaFirst ? "2" : "1") + "\n");
    // The name travels percent-encoded: C3 A9 are the two UTF-8 bytes of é.
    auto own = servertest::httpRequest(server.port(), beast::http::verb::get,
                                       "/daily/ranking?day=" + day + "&name=L%C3%A9a");
    EXPECT_NE(own.body().find(std::string("own ") + (leaFirst ? "1" : "2") + "\n"), std::string::npos)
        << own.body();
    // The day is asked for by its number; a date with dashes is a bad request.
    EXPECT_EQ(servertest::httpRequest(server.port(), beast::http::verb::get, "/daily/ranking?day=2027-01-02")
                  .result_int(),
              400);
    EXPECT_EQ(servertest::httpRequest(server.port(), beast::http::verb::get, "/daily/result").result_int(),
              405);
}

// An empty assets directory must not keep the server from starting: it runs, answers 503 for the
// ranking and says why in its log.
TEST_F(DailyRanking, WithoutTheDictionaryThereIsNoRanking) {
    servertest::TempDir empty;
    ServerProcess server({"--assets", empty.path().string()});
    ASSERT_NE(server.port(), 0) << server.log();
    EXPECT_EQ(post(server.port(), "/daily/result", "zorm-defi 1\n").result_int(), 503);
    EXPECT_NE(server.log().find("no dictionary"), std::string::npos);
}

}  // namespace

// More than a hundred honest results: the ranking gives the first hundred,
// by points then time, equal results sharing a rank, and every player's own
// place, the 101st's too.
TEST_F(DailyRanking, TheFirstHundredAreListedAndEveryoneGetsTheirPlace) {
    ServerProcess server({"--assets", ZORM_TEST_ASSETS});
    ASSERT_NE(server.port(), 0) << server.log();
    const daily::Day today = daily::parisDay(std::time(nullptr));
    const daily::DayFacts facts = daily::DayFacts::forDay(today, *dictionary);
    std::string word;
    for (char c : WordDictionary::convertWord(facts.longestWords[0])) word += WordDictionary::min_to_MAJ(c);
    // P001 to P102 find the word in times that rise every second player: P001
    // and P002 tie, and so on. P103 adds a count and is ahead of them all.
    auto name = [](int n) {
        const std::string s = std::to_string(n);
        return "P" + std::string(3 - s.size(), '0') + s;
    };
    for (int n = 1; n <= 103; ++n) {
        // The total time is 4 * ((n + 1) / 2) + 100: 104 for players 1 and 2, 108 for 3 and 4, 300
        // for 99 and 100, 304 for 101 and 102.
        daily::Result r{today.number(), name(n), {}, word, 4 * ((n + 1) / 2), 100, 0};
        // P103 is the slowest of all at 4 * 52 + 100 = 308, so only its extra points can put it
        // first.
        if (n == 103)
            r.lines = {{facts.draw.plates[0], '+', facts.draw.plates[1],
                        facts.draw.plates[0] + facts.draw.plates[1]}};
        r.points = daily::pointsFor(r, facts, *dictionary).total();
        ASSERT_EQ(post(server.port(), "/daily/result", daily::encode(r)).result_int(), 200) << n;
    }
    const std::string day = std::to_string(today.number());
    auto ask = [&](const std::string& who) {
        return servertest::httpRequest(server.port(), beast::http::verb::get,
                                       "/daily/ranking?day=" + day + "&name=" + who)
            .body();
    };
    const std::string body = ask("P102");
    std::vector<std::string> lines;
    // Splits at the newlines. The last line must end with one too: end + 1 is then the size of the
    // body and the loop stops.
    for (std::size_t at = 0, end; at < body.size(); at = end + 1) {
        end = body.find('\n', at);
        lines.push_back(body.substr(at, end - at));
    }
    ASSERT_EQ(lines.size(), 103u) << body;  // day, players, a hundred lines, own
    EXPECT_EQ(lines[1], "players 103");
    EXPECT_EQ(lines[2].substr(0, 2), "1 ");
    EXPECT_EQ(lines[2].substr(lines[2].size() - 4), "P103");
    // The times are 0 here because the word's points do not depend on them. The leading space is
    // part of the text, so a rank can be put straight in front.
    const std::string wordOnly =
        " " + std::to_string(
                  daily::pointsFor({today.number(), "x", {}, word, 0, 0, 0}, facts, *dictionary).total());
    struct Line {
        std::size_t at;
        std::string text;
    };
    const Line expected[] = {
        {3, "2" + wordOnly + " 104 P001"},
        {4, "2" + wordOnly + " 104 P002"},  // the same points in the same time: the same rank
        {5, "4" + wordOnly + " 108 P003"},
        {101, "100" + wordOnly + " 300 P099"},  // the hundredth
    };
    for (const Line& l : expected) EXPECT_EQ(lines[l.at], l.text) << l.at;
    EXPECT_EQ(body.find("P100"), std::string::npos) << "the 101st is not listed";
    // P103 and P001 to P100 are ahead, 101 players, so P101 and P102 share rank 102.
    EXPECT_EQ(lines[102], "own 102");
    EXPECT_NE(ask("P100").find("\nown 100\n"), std::string::npos) << "tied with the hundredth";
    EXPECT_NE(ask("P101").find("\nown 102\n"), std::string::npos);
    EXPECT_NE(ask("P002").find("\nown 2\n"), std::string::npos);
    EXPECT_NE(ask("P103").find("\nown 1\n"), std::string::npos);
}
