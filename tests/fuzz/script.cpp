// The script parser, on any text: what it accepts is a list of steps whose
// durations are finite and within an hour, and whose points are finite.
#include "engine/Script.h"

#include <cmath>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Script script;
    std::string error;
    if (!script.parse(std::string(reinterpret_cast<const char*>(data), size), &error)) {
        FUZZ_CHECK(error.rfind("line ", 0) == 0, error);
        return 0;
    }
    using Kind = engine::ScriptStep::Kind;
    for (const engine::ScriptStep& step : script.steps()) {
        for (float v : step.values) FUZZ_CHECK(std::isfinite(v), std::to_string(step.line));
        if (step.kind == Kind::Wait)
            FUZZ_CHECK(step.values.size() == 1 && step.values[0] >= 0 && step.values[0] <= 3600,
                       std::to_string(step.line));
        if (step.kind == Kind::Drag)
            FUZZ_CHECK(step.values.size() == 5 && step.values[4] > 0 && step.values[4] <= 3600,
                       std::to_string(step.line));
        if (step.kind == Kind::Tap) FUZZ_CHECK(step.values.size() == 2, std::to_string(step.line));
    }
    return 0;
}
