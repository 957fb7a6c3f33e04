/*
 * Maps a request target to one regular file under the web root and works out the headers that go
 * with it, without opening the file. resolveStatic drives the rest: decodeTarget makes the target
 * a relative path, insideRegular checks on disk where it really leads, the file's name gives the
 * type and cache rule, and a compressed copy beside it may take its place. The ETag comes last,
 * from whichever file was chosen. Nothing is remembered between requests, so each one looks at the
 * disk anew.
 */
#include "StaticFiles.h"

#include <sys/stat.h>

#include <cstdlib>
#include <sstream>
#include <vector>

namespace zserver {
namespace fs = std::filesystem;

namespace {

// Changes ASCII letters alone, whatever the locale; UTF-8 bytes pass through.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The minimum length keeps short name parts that happen to be hex, such as "cafe", from counting
// as a stamp.
bool isHexRun(const std::string& s) {
    if (s.size() < 8) return false;
    for (char c : s)
        if (hexValue(c) < 0) return false;
    return true;
}

// A regular file inside `root` once every link is followed, with its status.
bool insideRegular(const fs::path& root, const fs::path& candidate, struct stat* st) {
    std::error_code ec;
    // canonical fails when the path does not exist, so a missing file ends here.
    const fs::path real = fs::canonical(candidate, ec);
    if (ec) return false;
    const std::string r = root.native(), p = real.native();
    // The slash matters: with root /srv/web, a bare prefix test would let /srv/web2/a through. The
    // length test comes first so that p[r.size()] exists.
    if (p.size() <= r.size() || p.compare(0, r.size(), r) != 0 || p[r.size()] != '/') return false;
    return ::stat(real.c_str(), st) == 0 && S_ISREG(st->st_mode);
}

// Size and modification time stand in for the content, in hex: 4096 bytes gives a tag starting
// with 1000. The encoding keeps the tags of the br and gzip copies apart.
std::string etagOf(const struct stat& st, const std::string& encoding) {
    std::ostringstream out;
    out << '"' << std::hex << st.st_size << '-' << st.st_mtim.tv_sec << '.' << st.st_mtim.tv_nsec;
    if (!encoding.empty()) out << '-' << encoding;
    out << '"';
    return out.str();
}

bool etagMatches(const std::string& header, const std::string& etag) {
    std::stringstream list(header);
    std::string item;
    while (std::getline(list, item, ',')) {
        item = trim(item);
        // If-None-Match compares weakly, so the W/ mark is dropped before the test.
        if (item.rfind("W/", 0) == 0) item = item.substr(2);
        if (item == "*" || item == etag) return true;
    }
    return false;
}

}  // namespace

std::string contentTypeOf(const std::string& fileName) {
    static const struct {
        const char* extension;
        const char* type;
    } kTypes[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".map", "application/json"},
        {".webmanifest", "application/manifest+json"},
        {".wasm", "application/wasm"},
        {".data", "application/octet-stream"},
        {".png", "image/png"},
        {".webp", "image/webp"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".ttf", "font/ttf"},
        {".otf", "font/otf"},
        {".woff2", "font/woff2"},
        {".mp3", "audio/mpeg"},
        {".ogg", "audio/ogg"},
        {".wav", "audio/wav"},
        {".txt", "text/plain; charset=utf-8"},
        {".xml", "application/xml"},
    };
    const std::string name = lower(fileName);
    for (const auto& t : kTypes) {
        const std::string ext = t.extension;
        // Each extension includes its dot, so "a.mjs" does not match the ".js" row. A bare ".js"
        // is no longer than its extension and gets the default.
        if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
            return t.type;
    }
    return "application/octet-stream";
}

std::string cacheControlOf(const std::string& fileName) {
    if (fileName == "index.html" || fileName == "sw.js" ||
        contentTypeOf(fileName) == "application/manifest+json")
        return "no-cache";
    std::stringstream parts(fileName);
    std::string part;
    std::getline(parts, part, '.');  // the name before the first dot is not a stamp
    // "zorm.0123abcd.wasm" gives the part 0123abcd with a dot after it, so it may be cached for a
    // year. In "zorm.0123abcd" that part is the last, getline has reached the end, and eof() rules
    // it out as an extension.
    while (std::getline(parts, part, '.'))
        if (isHexRun(part) && !parts.eof()) return "public, max-age=31536000, immutable";
    return "no-cache";
}

bool decodeTarget(const std::string& target, std::string* relative) {
    if (target.empty() || target[0] != '/') return false;
    // The query is cut before decoding, so an encoded %3F stays part of the name.
    const std::string path = target.substr(0, target.find_first_of("?#"));
    std::string decoded;
    for (std::size_t i = 0; i < path.size(); ++i) {
        char c = path[i];
        if (c == '%') {
            // Both digits must be there: in "/%4", i is 1 and the size 3, so it is refused.
            if (i + 2 >= path.size()) return false;
            const int hi = hexValue(path[i + 1]), lo = hexValue(path[i + 2]);
            if (hi < 0 || lo < 0) return false;
            c = static_cast<char>(hi * 16 + lo);
            i += 2;
        }
        // Tested after decoding, so %00 and %5C are caught too. The cast keeps UTF-8 bytes,
        // negative where char is signed, from looking like control characters.
        if (c == '\0' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
        decoded.push_back(c);
    }
    std::string out;
    std::stringstream segments(decoded);
    std::string segment;
    while (std::getline(segments, segment, '/')) {
        // Repeated slashes collapse. A %2F is already decoded and separates like a plain slash, so
        // "/a%2F..%2Fb" is refused at its "..".
        if (segment.empty()) continue;
        if (segment[0] == '.') return false;  // ".", "..", and hidden files
        if (!out.empty()) out += '/';
        out += segment;
    }
    // "/" gives index.html and "/docs/" gives docs/index.html. "/docs" stays docs, which
    // insideRegular turns down when it is a folder.
    if (out.empty() || decoded.back() == '/') out += out.empty() ? "index.html" : "/index.html";
    *relative = out;
    return true;
}

// The header's names are lowered but coding is not, so it must come in lower case. The first entry
// naming it decides: "gzip;q=0" is a no, and no q at all is a yes.
bool accepts(const std::string& acceptEncoding, const std::string& coding) {
    std::stringstream list(acceptEncoding);
    std::string item;
    while (std::getline(list, item, ',')) {
        std::string name = item.substr(0, item.find(';'));
        if (lower(trim(name)) != coding) continue;
        const auto q = item.find("q=");
        if (q == std::string::npos) return true;
        return std::strtod(item.c_str() + q + 2, nullptr) > 0;
    }
    return false;
}

StaticAnswer resolveStatic(const fs::path& root, const StaticRequest& request) {
    StaticAnswer answer;
    std::string relative;
    if (!decodeTarget(request.target, &relative)) {
        answer.status = 400;
        return answer;
    }
    const fs::path file = root / relative;
    struct stat st;
    if (!insideRegular(root, file, &st)) return answer;  // 404
    const std::string name = file.filename().string();
    answer.contentType = contentTypeOf(name);
    answer.cacheControl = cacheControlOf(name);
    answer.file = file;
    answer.size = static_cast<std::uint64_t>(st.st_size);
    static const struct {
        const char* coding;
        const char* suffix;
    } kCopies[] = {{"br", ".br"}, {"gzip", ".gz"}};
    for (const auto& copy : kCopies) {
        struct stat cst;
        if (!insideRegular(root, fs::path(file.native() + copy.suffix), &cst)) continue;
        // Set before looking at what this client accepts, because a shared cache must tell clients
        // apart even when this one gets the plain file. The next test keeps br, first in the
        // table, when gzip is accepted as well.
        answer.varyOnEncoding = true;
        if (!answer.contentEncoding.empty() || !accepts(request.acceptEncoding, copy.coding)) continue;
        answer.contentEncoding = copy.coding;
        answer.file = file.native() + copy.suffix;
        answer.size = static_cast<std::uint64_t>(cst.st_size);
        // The ETag must describe the bytes of the copy, so its status replaces the plain file's.
        st = cst;
    }
    answer.etag = etagOf(st, answer.contentEncoding);
    answer.status = !request.ifNoneMatch.empty() && etagMatches(request.ifNoneMatch, answer.etag) ? 304 : 200;
    return answer;
}

}  // namespace zserver
