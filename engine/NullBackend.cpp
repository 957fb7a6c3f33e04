/*
 * Answers picture and text requests with sizes alone: loadImage reads them from a PNG header,
 * renderText estimates them from the string. Both return 0 on failure, before touching width or
 * height, and otherwise enter a new handle in live_, which counts it until releaseTexture.
 */
#include "engine/NullBackend.h"

#include <fstream>

#include "engine/FileUtils.h"
#include "engine/TextField.h"

namespace engine {

TextureHandle NullBackend::loadImage(const std::string& fullPath, int* width, int* height) {
    if (!isRegularFile(fullPath)) return 0;  // never a FIFO that would block
    std::ifstream in(fullPath, std::ios::binary);
    unsigned char header[24];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return 0;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (int i = 0; i < 8; ++i)
        if (header[i] != sig[i]) return 0;
    auto be32 = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    *width = be32(16);
    *height = be32(20);
    live_[++next_] = 1;
    return next_;
}

TextureHandle NullBackend::renderText(const TextRequest& request, int* width, int* height) {
    if (request.text.empty()) return 0;
    int w = static_cast<int>(utf8Length(request.text) * request.pixelSize * 0.55f) + 1;
    int lines = 1;
    if (request.wrapWidth > 0 && w > request.wrapWidth) {
        // Rounds up so that a part line counts whole: length 10 at pixel size 20 gives w = 111,
        // and a wrap width of 50 then gives (111 + 49) / 50 = 3 lines, 72 high.
        lines = (w + request.wrapWidth - 1) / request.wrapWidth;
        w = request.wrapWidth;
    }
    *width = w;
    *height = static_cast<int>(request.pixelSize * 1.2f) * lines;
    live_[++next_] = 1;
    return next_;
}

}  // namespace engine
