#pragma once
// What a sound file says of itself, read before the mixer decodes it: a WAV
// whose chunks claim more bytes than the file holds makes the decoder ask
// for that much memory first (gigabytes for a few damaged bytes), so such a
// file is refused as a damaged sound instead.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The largest sound file the game loads: its longest loop is under 1 MB; the
// rest is margin for content to grow.
inline constexpr std::size_t kMaxSoundBytes = 16u * 1024u * 1024u;

// Why these bytes (a whole sound file) may not be decoded ("" when they may):
// not a RIFF WAVE file, or a chunk that runs past the end of the file.
std::string waveRefusal(std::string_view bytes);

// The same for the file at this path, which is also refused when it is
// larger than kMaxSoundBytes or cannot be read.
std::string soundRefusal(const std::string& path);

}  // namespace engine
