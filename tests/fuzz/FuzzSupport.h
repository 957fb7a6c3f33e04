#pragma once
// What the fuzz targets share: a check that stops the run with a message, and
// a scratch folder of the process (in memory where the machine offers it).
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

[[noreturn]] inline void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz check failed: %s: %s\n", what, detail.c_str());
    std::abort();
}

#define FUZZ_CHECK(condition, detail)                         \
    do {                                                      \
        if (!(condition)) ::fuzz::fail(#condition, (detail)); \
    } while (0)

// A folder of this process, removed at exit.
inline const std::filesystem::path& scratchDir() {
    static const std::filesystem::path dir = [] {
        namespace fs = std::filesystem;
        std::error_code ec;
        // $TMPDIR when set (scripts/fuzz gives each run one and removes it: a
        // fuzzer ending its run does not always reach the atexit below), else
        // memory where the machine offers it.
        const char* tmp = std::getenv("TMPDIR");
        fs::path base = tmp && *tmp                        ? fs::path(tmp)
                        : fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm")
                                                           : fs::temp_directory_path();
        fs::path d = base / ("zorm-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    // Registered once the folder exists, so that it runs before the folder's name is destroyed.
    static const bool removedAtExit = std::atexit([] {
                                          std::error_code ignored;
                                          std::filesystem::remove_all(scratchDir(), ignored);
                                      }) == 0;
    (void)removedAtExit;
    return dir;
}

// Reads the input a piece at a time: bytes, small numbers, strings.
class Input {
  public:
    Input(const uint8_t* data, size_t size) : text_(reinterpret_cast<const char*>(data), size) {}
    bool empty() const { return text_.empty(); }
    uint8_t byte() {
        if (text_.empty()) return 0;
        uint8_t b = static_cast<uint8_t>(text_[0]);
        text_.remove_prefix(1);
        return b;
    }
    uint32_t u32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | byte();
        return v;
    }
    // A string of up to `max` bytes, its length given by the next byte.
    std::string text(size_t max = 255) {
        size_t n = std::min<size_t>(byte(), max);
        n = std::min(n, text_.size());
        std::string s(text_.substr(0, n));
        text_.remove_prefix(n);
        return s;
    }

  private:
    std::string_view text_;
};

}  // namespace fuzz
