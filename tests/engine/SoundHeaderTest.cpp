// A sound's chunks are read before the mixer decodes it: a length that runs
// past the end of the file (a damaged or forged file) is refused up front.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/SoundHeader.h"

namespace {

std::string le32(std::uint32_t v) {
    return {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
}

// A RIFF WAVE file of the given chunks; each chunk's length is what the
// caller claims, the bytes that follow are what it really holds.
std::string riff(const std::string& chunks) {
    return "RIFF" + le32(4 + uint32_t(chunks.size())) + "WAVE" + chunks;
}
std::string chunk(const std::string& id, std::uint32_t claimed, const std::string& body) {
    return id + le32(claimed) + body;
}
const std::string kFmt =
    chunk("fmt ", 16, std::string("\x01\x00\x01\x00\x22\x56\x00\x00\x44\xac\x00\x00\x02\x00\x10\x00", 16));

TEST(SoundHeader, RefusesWhatTheMixerCouldNotSurvive) {
    struct Case {
        const char* what;
        std::string bytes;
        bool accepted;
    } cases[] = {
        {"a short sound", riff(kFmt + chunk("data", 4, "abcd")), true},
        {"an odd data chunk without its padding at the end", riff(kFmt + chunk("data", 3, "abc")), true},
        {"an odd chunk padded before the next",
         riff(chunk("LIST", 3, std::string("abc\0", 4)) + kFmt + chunk("data", 2, "ab")), true},
        {"data claiming 4 GB in a few bytes", riff(kFmt + chunk("data", 0xF9000190u, "abcd")), false},
        {"a data chunk cut short", riff(kFmt + chunk("data", 400, std::string(100, 'x'))), false},
        {"a format chunk claiming more than the file", riff(chunk("fmt ", 1000, "xx")), false},
        {"no data chunk", riff(kFmt), false},
        {"not RIFF", "OggS" + std::string(40, '\0'), false},
        {"RIFF but not WAVE", "RIFF" + le32(4) + "AVI ", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        const std::string refusal = engine::waveRefusal(c.bytes);
        EXPECT_EQ(refusal.empty(), c.accepted) << c.what << ": " << refusal;
    }
}

TEST(SoundHeader, RefusalNamesTheChunkAndItsClaim) {
    const std::string refusal = engine::waveRefusal(riff(kFmt + chunk("data", 4177527184u, "abcd")));
    EXPECT_NE(refusal.find("\"data\""), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("4177527184"), std::string::npos) << refusal;
}

}  // namespace
