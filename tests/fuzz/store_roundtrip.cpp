// Any keys and values set (every type, any bytes), flushed and reloaded, read
// back equal, in the same order.
#include <cmath>
#include <cstring>

#include "FuzzSupport.h"
#include "StoreSnapshot.h"

// The input bytes act as a list of operations: each takes an op byte, a key, then a value when the
// op needs one, until the bytes run out. A snapshot taken before the flush must equal the one from
// a second store opened on the same folder afterwards.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path dir = fuzz::scratchDir() / "roundtrip";
    // The folder is emptied first, so entries flushed for an earlier input cannot show up in this
    // one.
    std::filesystem::remove_all(dir);
    fuzz::Input in(data, size);
    std::string written;
    {
        engine::UserDefault store(dir.string());
        while (!in.empty()) {
            const uint8_t op = in.byte();
            const std::string key = in.text(64);
            switch (op % 5) {
                case 0:
                    store.setBoolForKey(key, in.byte() & 1);
                    break;
                case 1:
                    store.setIntegerForKey(key, static_cast<int>(in.u32()));
                    break;
                case 2: {
                    const uint32_t bits = in.u32();
                    float f;
                    // The raw bits become the float, so NaNs, infinities and subnormals are set
                    // too.
                    std::memcpy(&f, &bits, sizeof f);
                    store.setFloatForKey(key, f);
                    break;
                }
                case 3:
                    store.setStringForKey(key, in.text());
                    break;
                default:
                    store.clear();
                    break;
            }
        }
        written = fuzz::snapshot(store);
        FUZZ_CHECK(store.flush(), "a small store could not be flushed");
    }
    engine::UserDefault again(dir.string());
    FUZZ_CHECK(fuzz::snapshot(again) == written, "the store read back differs from what was set");
    return 0;
}
