// The store loader on any file in place of the store: it never crashes, and
// what it read survives a flush and a reload unchanged.
#include <fstream>
#include <map>

#include "FuzzSupport.h"
#include "StoreSnapshot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path dir = fuzz::scratchDir() / "raw";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "UserDefault.xml", std::ios::binary).write(reinterpret_cast<const char*>(data), size);
    fuzz::expectReloadsEqual(dir);
    return 0;
}
