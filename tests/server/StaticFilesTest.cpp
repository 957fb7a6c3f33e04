// The web build as the server hands it out: the type of each file, the
// precompressed copy the browser accepts, caching and ETags, and paths that
// try to leave the web folder.
#include <gtest/gtest.h>

#include "RoomClient.h"
#include "ServerProcess.h"
#include "StaticFiles.h"

namespace {

using namespace servertest;
using zserver::resolveStatic;
using zserver::StaticRequest;

// A web build as scripts/web lays it out, with copies made at build time.
struct WebBuild {
    // The copies hold plain words instead of real compressed data, so a response body tells by
    // itself which file was sent. Both folders are removed when the struct goes out of scope.
    TempDir dir;
    // A second temporary folder, not nested in the first, so that a link to it truly points out of
    // the web root.
    TempDir outside;
    fs::path root;
    WebBuild() {
        dir.write("site/index.html", "<!doctype html><title>ZORM</title>");
        dir.write("site/index.html.br", "brotli of the page");
        dir.write("site/index.html.gz", "gzip of the page");
        // 1000 bytes, the length the HEAD request expects below. It has a .br copy but no .gz one,
        // which gives the case of an accepted encoding with no copy to send.
        dir.write("site/zorm.wasm", std::string(1000, 'w'));
        dir.write("site/zorm.wasm.br", "small");
        // No copy at all: the one target of the encoding test whose answer must not vary.
        dir.write("site/zorm.js", "var Module;");
        dir.write("site/zorm.3f9a0c12.data", "data");
        dir.write("site/sw.js", "self.addEventListener('fetch', () => {});");
        dir.write("site/manifest.webmanifest", "{}");
        dir.write("site/icons/icon-192.png", "png");
        // The file exists, so its refusal comes from the leading dot and not from a missing file.
        dir.write("site/.hidden", "secret");
        outside.write("secret.txt", "the server's own files");
        // canonical() throws on a path that does not exist, so this comes after the writes that
        // create site/.
        root = fs::canonical(dir.path() / "site");
        // The target exists, so a 404 for this link means that it leads outside, not that it is
        // broken. The next link stays inside the root and is served.
        fs::create_symlink(outside.path() / "secret.txt", root / "link-out.txt");
        fs::create_symlink(root / "zorm.js", root / "link-in.js");
    }
};

TEST(StaticFiles, EachFileHasItsTypeAndCaching) {
    WebBuild web;
    const struct {
        const char* target;
        const char* type;
        const char* cache;
    } cases[] = {
        {"/", "text/html; charset=utf-8", "no-cache"},
        {"/index.html", "text/html; charset=utf-8", "no-cache"},
        {"/index.html?v=2", "text/html; charset=utf-8", "no-cache"},
        {"/zorm.wasm", "application/wasm", "no-cache"},
        {"/zorm.js", "text/javascript; charset=utf-8", "no-cache"},
        {"/zorm.3f9a0c12.data", "application/octet-stream", "public, max-age=31536000, immutable"},
        {"/sw.js", "text/javascript; charset=utf-8", "no-cache"},
        {"/manifest.webmanifest", "application/manifest+json", "no-cache"},
        {"/icons/icon-192.png", "image/png", "no-cache"},
        {"/icons//icon-192.png", "image/png", "no-cache"},
        {"/link-in.js", "text/javascript; charset=utf-8", "no-cache"},
    };
    // No encoding is accepted here, so the plain files answer. The query is dropped before the
    // lookup, a doubled slash is tolerated, and among these names only the one carrying a hash may
    // be cached for good.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const auto a = resolveStatic(web.root, StaticRequest{c.target, "", ""});
        EXPECT_EQ(a.status, 200);
        EXPECT_EQ(a.contentType, c.type);
        EXPECT_EQ(a.cacheControl, c.cache);
    }
}

TEST(StaticFiles, NoPathLeavesTheWebFolder) {
    WebBuild web;
    const struct {
        const char* target;
        int status;
    } cases[] = {
        {"/../secret.txt", 400},
        {"/icons/../../secret.txt", 400},
        {"/%2e%2e/secret.txt", 400},
        {"/%2E%2E%2Fsecret.txt", 400},
        {"/icons/%2e%2e/index.html", 400},
        {"/./index.html", 400},
        {"/index.html%00.png", 400},
        {"/index.html\\..\\x", 400},
        {"/%5c..%5csecret.txt", 400},
        {"/%zz", 400},
        {"/%2", 400},
        {"relative", 400},
        {"/.hidden", 400},
        {"/link-out.txt", 404},
        {"/missing.js", 404},
        {"/icons", 404},
        {"/icons/", 404},
    };
    // 400 is for a target refused by its form, 404 for a well-formed one with no file to serve, a
    // folder included. Dot segments are refused even when they would stay inside:
    // /icons/%2e%2e/index.html would come back to the page, yet gets 400.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const auto a = resolveStatic(web.root, StaticRequest{c.target, "gzip, br", ""});
        EXPECT_EQ(a.status, c.status);
        EXPECT_TRUE(a.file.empty());
    }
}

TEST(StaticFiles, ThePrecompressedCopyTheBrowserAcceptsIsSent) {
    WebBuild web;
    const struct {
        const char* target;
        const char* acceptEncoding;
        const char* encoding;
        const char* file;
    } cases[] = {
        {"/", "gzip, deflate, br", "br", "index.html.br"},
        {"/", "gzip", "gzip", "index.html.gz"},
        {"/", "br;q=0, gzip", "gzip", "index.html.gz"},
        {"/", "identity", "", "index.html"},
        {"/", "", "", "index.html"},
        {"/zorm.wasm", "gzip, br", "br", "zorm.wasm.br"},
        {"/zorm.wasm", "gzip", "", "zorm.wasm"},
        {"/zorm.js", "gzip, br", "", "zorm.js"},
    };
    // br wins over gzip whatever their order in the header, unless q=0 rules it out. With gzip
    // alone, /zorm.wasm falls back to the plain file.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " " + c.acceptEncoding);
        const auto a = resolveStatic(web.root, StaticRequest{c.target, c.acceptEncoding, ""});
        ASSERT_EQ(a.status, 200);
        EXPECT_EQ(a.contentEncoding, c.encoding);
        EXPECT_EQ(a.file.filename(), c.file);
        // The size is that of the file sent: 5 bytes for zorm.wasm.br, not the 1000 of the
        // original.
        EXPECT_EQ(a.size, fs::file_size(a.file));
        // Vary depends on a copy existing, not on one being sent: /zorm.wasm asked with gzip gets
        // the plain file and still varies.
        EXPECT_EQ(a.varyOnEncoding, std::string(c.target) != "/zorm.js");
    }
    // Each copy has its own ETag.
    EXPECT_NE(resolveStatic(web.root, StaticRequest{"/", "br", ""}).etag,
              resolveStatic(web.root, StaticRequest{"/", "gzip", ""}).etag);
}

TEST(StaticFiles, ThePageIsServedOverHttpWithRevalidation) {
    WebBuild web;
    // Declared after the web build, so the server is stopped before its folder is removed.
    ServerProcess server({}, web.root);
    // The port stays 0 when the server has not logged its address within 10 seconds; the log then
    // tells why.
    ASSERT_NE(server.port(), 0) << server.log();
    using beast::http::verb;
    auto page = httpRequest(server.port(), verb::get, "/", {{"Accept-Encoding", "gzip, br"}});
    EXPECT_EQ(page.result_int(), 200);
    EXPECT_EQ(page.body(), "brotli of the page");
    EXPECT_EQ(page[beast::http::field::content_encoding], "br");
    EXPECT_EQ(page[beast::http::field::content_type], "text/html; charset=utf-8");
    EXPECT_EQ(page[beast::http::field::vary], "Accept-Encoding");
    EXPECT_EQ(page[beast::http::field::cache_control], "no-cache");
    const std::string etag(page[beast::http::field::etag]);
    ASSERT_FALSE(etag.empty());

    auto again = httpRequest(server.port(), verb::get, "/",
                             {{"Accept-Encoding", "gzip, br"}, {"If-None-Match", etag}});
    EXPECT_EQ(again.result_int(), 304);
    EXPECT_TRUE(again.body().empty());
    // The ETag of the brotli copy does not match the gzip one, so the same validator gives a full
    // answer here instead of a 304.
    auto other =
        httpRequest(server.port(), verb::get, "/", {{"Accept-Encoding", "gzip"}, {"If-None-Match", etag}});
    EXPECT_EQ(other.result_int(), 200);
    EXPECT_EQ(other.body(), "gzip of the page");

    // Without Accept-Encoding the plain file is described: its length is announced, but no body
    // follows.
    auto head = httpRequest(server.port(), verb::head, "/zorm.wasm");
    EXPECT_EQ(head.result_int(), 200);
    EXPECT_EQ(head[beast::http::field::content_type], "application/wasm");
    EXPECT_EQ(head[beast::http::field::content_length], "1000");
    EXPECT_TRUE(head.body().empty());

    for (verb v : {verb::post, verb::put, verb::delete_}) {
        auto refused = httpRequest(server.port(), v, "/index.html");
        EXPECT_EQ(refused.result_int(), 405);
        EXPECT_EQ(refused[beast::http::field::allow], "GET, HEAD");
    }
    EXPECT_EQ(httpRequest(server.port(), verb::get, "/%2e%2e/secret.txt").result_int(), 400);
    EXPECT_EQ(httpRequest(server.port(), verb::get, "/link-out.txt").result_int(), 404);
    // Answered by the server itself, as the web build has no such file.
    EXPECT_EQ(httpRequest(server.port(), verb::get, "/healthz").body(), "ok\n");
}

TEST(Operating, MetricsCountWhatHappened) {
    ServerProcess server;
    ASSERT_NE(server.port(), 0) << server.log();
    {
        // Both clients stay open until the metrics are read, which makes the 2 of
        // zorm_connections.
        RoomClient host(server.port()), guest(server.port());
        ASSERT_TRUE(host.hello("Zoé"));
        host.send(roomwire::create());
        auto room = host.expect(roomwire::Type::Room);
        ASSERT_TRUE(room);
        ASSERT_TRUE(guest.hello("Léa"));
        guest.send(roomwire::join(room->code));
        ASSERT_TRUE(guest.expect(roomwire::Type::Room));
        host.send(roomwire::data(1, {1, 2, 3}));
        // Waiting for the guest to receive the data makes sure that it was relayed before the
        // counters are read.
        ASSERT_TRUE(guest.expect(roomwire::Type::Data));
        guest.send(roomwire::join("AAAAAA"));
        // A third client sends a malformed message and reads until nothing more comes. It must be
        // counted as a refusal and no longer as a connection.
        RoomClient bad(server.port());
        bad.sendBytes({0xff});
        while (bad.receive()) {
        }
        const std::string m = httpRequest(server.port(), beast::http::verb::get, "/metrics").body();
        // Creating and joining are not in the message counters: only the one data message is, so
        // received, relayed and the latency count are all 1.
        for (const char* line :
             {"zorm_connections 2", "zorm_rooms{state=\"playing\"} 1", "zorm_rooms_created_total 1",
              "zorm_messages_received_total 1", "zorm_messages_relayed_total 1",
              "zorm_relay_latency_seconds_count 1", "zorm_refusals_total{reason=\"malformed\"} 1",
              "# TYPE zorm_relay_latency_seconds histogram",
              "zorm_relay_latency_seconds_bucket{le=\"+Inf\"} 1"})
            EXPECT_NE(m.find(line), std::string::npos) << line << "\n" << m;
    }
}

}  // namespace
