/*
 * Judges a picture file by its first 64 bytes, so that an unusable one is turned away cheaply.
 * pictureRefusal reads those bytes, offers them to pngSize and then to webpSize, and checks
 * whatever size comes back against the side limit. Both readers return nothing for bytes that are
 * not theirs, which lets them be tried in turn.
 */
#include "engine/PictureHeader.h"

#include <webp/decode.h>

#include <cstdint>
#include <fstream>

namespace engine {

namespace {
constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
constexpr std::size_t kHeaderBytes = 8 + 4 + 4 + 4 + 4;  // signature, length, "IHDR", width, height
// RIFF, size, "WEBP", the first chunk's name and size, then enough of it for
// the sizes of the three kinds of WebP (lossy, lossless, extended).
constexpr std::size_t kWebpHeaderBytes = 64;

// The cast to unsigned char keeps a byte such as 0xF0 from turning negative and filling the upper
// bits where char is signed. Bytes 00 00 06 F0 give 1776. The caller makes sure that at + 3 lies
// inside b.
std::uint32_t bigEndian(std::string_view b, std::size_t at) {
    return (std::uint32_t(static_cast<unsigned char>(b[at])) << 24) |
           (std::uint32_t(static_cast<unsigned char>(b[at + 1])) << 16) |
           (std::uint32_t(static_cast<unsigned char>(b[at + 2])) << 8) |
           std::uint32_t(static_cast<unsigned char>(b[at + 3]));
}
}  // namespace

std::optional<PictureSize> pngSize(std::string_view bytes) {
    if (bytes.size() < kHeaderBytes || bytes.substr(0, 8) != kSignature || bytes.substr(12, 4) != "IHDR")
        return std::nullopt;
    const std::uint32_t w = bigEndian(bytes, 16), h = bigEndian(bytes, 20);
    // PNG allows sides up to 2^31 - 1.
    if (w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return std::nullopt;
    return PictureSize{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<PictureSize> webpSize(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WEBP")
        return std::nullopt;
    int w = 0, h = 0;
    if (!WebPGetInfo(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &w, &h))
        return std::nullopt;
    return PictureSize{w, h};
}

std::string pictureRefusal(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(kWebpHeaderBytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Cut to what was really read: a short file keeps no zero padding, and one that cannot be
    // opened leaves an empty head, which both readers refuse.
    head.resize(static_cast<std::size_t>(in.gcount()));
    std::optional<PictureSize> size = pngSize(head);
    if (!size) size = webpSize(head);
    if (!size) return "neither a PNG nor a WebP picture";
    if (size->width <= 0 || size->height <= 0 || size->width > kMaxPictureSide ||
        size->height > kMaxPictureSide)
        return std::to_string(size->width) + " x " + std::to_string(size->height) + " pixels, beyond the " +
               std::to_string(kMaxPictureSide) + " a side the game loads";
    return {};
}

}  // namespace engine
