/*
 * Checks a WAV file's chunk structure without decoding any sound. soundRefusal applies the size
 * limit, reads the whole file into memory and hands the bytes to waveRefusal, which steps from
 * chunk to chunk by the lengths they declare. In both functions an empty string means no objection
 * was found.
 */
#include "engine/SoundHeader.h"

#include <cstdint>
#include <fstream>

namespace engine {

namespace {
std::uint32_t littleEndian(std::string_view b, std::size_t at) {
    return std::uint32_t(static_cast<unsigned char>(b[at])) |
           (std::uint32_t(static_cast<unsigned char>(b[at + 1])) << 8) |
           (std::uint32_t(static_cast<unsigned char>(b[at + 2])) << 16) |
           (std::uint32_t(static_cast<unsigned char>(b[at + 3])) << 24);
}
}  // namespace

std::string waveRefusal(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return "not a WAV sound";
    bool sawData = false;
    std::size_t at = 12;
    // Here `at` is never past the end, so the unsigned subtraction cannot wrap; fewer than 8 bytes
    // left cannot hold a chunk header and are ignored.
    while (bytes.size() - at >= 8) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint64_t length = littleEndian(bytes, at + 4);
        const std::size_t left = bytes.size() - at - 8;
        if (length > left)
            return "its \"" + std::string(id) + "\" chunk claims " + std::to_string(length) + " bytes, " +
                   std::to_string(left) + " are left in the file";
        if (id == "data") sawData = true;
        // Chunks are padded to an even length; the padding of the last one may be missing.
        at += 8 + static_cast<std::size_t>(length) + (length % 2);
        // Keeps the loop's subtraction from wrapping when the last padding byte is absent: in a
        // 23-byte file with one 3-byte chunk, `at` becomes 12 + 8 + 3 + 1 = 24.
        if (at >= bytes.size()) break;
    }
    if (!sawData) return "no sound data in the file";
    return {};
}

std::string soundRefusal(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return "cannot be opened";
    const std::streamoff size = in.tellg();
    if (size < 0) return "cannot be read";
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (static_cast<std::uint64_t>(size) > kMaxSoundBytes)
        return std::to_string(size) + " bytes, beyond the " + std::to_string(kMaxSoundBytes) +
               " of the largest sound the game loads";
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    in.read(bytes.data(), size);
    if (in.gcount() != size) return "cannot be read";
    return waveRefusal(bytes);
}

}  // namespace engine
