// Input scripts given with --input: every line either becomes a step or one error line naming it;
// nothing crashes, and no step carries a number the driver cannot run.

#include <cmath>
#include <cstdint>

#include "FuzzSupport.h"
#include "frontend/headless/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const auto parsed = veyra::frontend::InputScript::Parse(fuzz::Text(data, size), "in.txt");
    for (const auto& step : parsed.steps) {
        if (!std::isfinite(step.seconds) || step.seconds < 0 || step.seconds > 1e6)
            fuzz::Broken("a step's seconds are out of range");
        if (step.count < 0 || step.count > 100'000'000) fuzz::Broken("a step's count is out of range");
    }
    for (const auto& error : parsed.errors)
        if (error.rfind("in.txt:", 0) != 0) fuzz::Broken("an error line does not name its line: " + error);
    return 0;
}
