#pragma once
// Which file of the web build answers a GET or HEAD, and how: its type, the
// precompressed copy (NAME.br, NAME.gz, made at build time) the browser
// accepts, how long it may be cached, its ETag. No answer ever names a file
// outside the web folder: dot segments (plain or percent-encoded), NUL,
// backslashes, hidden files and symbolic links that lead out are refused.
#include <cstdint>
#include <filesystem>
#include <string>

namespace zserver {

struct StaticRequest {
    std::string target;          // the request target: path, maybe a query
    std::string acceptEncoding;  // the Accept-Encoding header
    std::string ifNoneMatch;     // the If-None-Match header
};

struct StaticAnswer {
    int status = 404;            // 200, 304, 400 or 404
    std::filesystem::path file;  // what to send (200)
    std::uint64_t size = 0;
    std::string contentType;
    std::string contentEncoding;  // "br", "gzip" or empty
    std::string etag;
    std::string cacheControl;
    bool varyOnEncoding = false;  // a precompressed copy exists
};

// `root` is the web folder, made canonical by the caller.
StaticAnswer resolveStatic(const std::filesystem::path& root, const StaticRequest& request);

// The type sent for a file name ("zorm.wasm" → "application/wasm").
std::string contentTypeOf(const std::string& fileName);
// The Cache-Control of a file name: the page, the service worker and the
// manifest are checked each time; a file whose name carries a content stamp
// (a dot-separated run of 8 or more hex digits) never changes.
std::string cacheControlOf(const std::string& fileName);
// The path of a target, decoded; false when it is not a safe relative path.
bool decodeTarget(const std::string& target, std::string* relative);
// Whether an Accept-Encoding header accepts `coding` (with q above 0).
bool accepts(const std::string& acceptEncoding, const std::string& coding);

}  // namespace zserver
