// The daily challenge's result decoder, on any bytes: what it accepts holds
// only fields in range, and reads back the same once written again.
#include "FuzzSupport.h"
#include "daily/DailyResult.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const std::optional<daily::Result> r = daily::decode(text, &why);
    if (!r) {
        FUZZ_CHECK(!why.empty(), "a refusal without its reason");
        return 0;
    }
    FUZZ_CHECK(daily::isAcceptableName(r->name), r->name);
    FUZZ_CHECK(r->lines.size() <= 5, std::to_string(r->lines.size()));
    FUZZ_CHECK(r->word.size() <= 10, r->word);
    FUZZ_CHECK(r->numbersTenths >= 0 && r->numbersTenths <= daily::kMaxTenths,
               std::to_string(r->numbersTenths));
    FUZZ_CHECK(r->lettersTenths >= 0 && r->lettersTenths <= daily::kMaxTenths,
               std::to_string(r->lettersTenths));
    const std::string again = daily::encode(*r);
    FUZZ_CHECK(daily::decode(again) == r, again);
    return 0;
}
