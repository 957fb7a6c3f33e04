#pragma once
// The size a PNG or WebP picture says it has, read from its header before anything
// is decoded: a picture far larger than any the game draws is refused before
// the decoder spends seconds and gigabytes on it (or fails inside).
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct PictureSize {
    int width = 0, height = 0;
};

// The largest side of a picture the game loads: its largest pictures are the
// 1776 x 768 backgrounds; the rest is margin for content to grow.
inline constexpr int kMaxPictureSide = 4096;

// The width and height of the PNG's header (signature, then the IHDR chunk),
// or nothing when the bytes do not start as a PNG does.
std::optional<PictureSize> pngSize(std::string_view firstBytes);

// The width and height of a WebP picture (its RIFF header and first chunk, read
// by libwebp), or nothing when the bytes are not the start of one.
std::optional<PictureSize> webpSize(std::string_view firstBytes);

// Why the picture at this path may not be decoded ("" when it may): neither a
// PNG nor a WebP, or a side beyond kMaxPictureSide.
std::string pictureRefusal(const std::string& path);

}  // namespace engine
