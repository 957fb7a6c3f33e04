// The sprite-sheet reader, on any property list: it ends, and every frame it
// gives has a name and a finite rectangle of a size that is not negative.
#include <cmath>

#include "FuzzSupport.h"
#include "engine/SpriteFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::SpriteSheetData sheet;
    if (!engine::parseSpriteSheet(std::string(reinterpret_cast<const char*>(data), size), &sheet)) return 0;
    FUZZ_CHECK(!sheet.textureFileName.empty(), "a sheet without its texture");
    for (const auto& [name, rect] : sheet.frames) {
        FUZZ_CHECK(!name.empty(), "a frame without a name");
        FUZZ_CHECK(std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) &&
                       std::isfinite(rect.size.width) && std::isfinite(rect.size.height) &&
                       rect.size.width >= 0 && rect.size.height >= 0,
                   name);
    }
    return 0;
}
