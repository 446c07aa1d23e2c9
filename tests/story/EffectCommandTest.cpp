#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/script/commands/CommandRegistry.h"
#include "platform/script/scripts/ScriptParser.h"
#include "story/DemoEngineFixture.h"
#include "story/EffectCommand.h"

namespace veyra::testing {
namespace {

// Every effect command on the demo's effects panel: the panel operation it starts (its first log
// line, with the values in the panel's order) and how long it holds the script, which is its own
// sum of times and not the animation's (the in and out times differ so a wrong sum shows).
class EffectCommandTest : public DemoEngineFixture {};

TEST_F(EffectCommandTest, EachEffectStartsItsOperationAndHoldsTheScriptForItsTime) {
    const struct {
        const char* line;
        const char* started;
        double hold;
    } cases[] = {
        {"@flashInOut inTime:0.3 outTime:0.5", "Effect: flashInOut start (in 0.3 s, out 0.5 s)", 0.8},
        {"@flashOnce startValue:0.2 endValue:0.9 duration:0.4", "Effect: flashOnce start (from 0.2 to 0.9 in 0.4 s)",
         0.4},
        {"@rgbShiftIn value:20 inTime:0.3", "Effect: rgbShiftIn start (value 20, in 0.3 s)", 0.3},
        {"@rgbShiftInOut value:-7 inTime:0.3 outTime:0.5",
         "Effect: rgbShiftInOut start (value -7, in 0.3 s, out 0.5 s)", 0.8},
        {"@rgbShiftOut outTime:0.6", "Effect: rgbShiftOut start (out 0.6 s)", 0.6},
        {"@customExposure startValue:0 endValue:2 duration:0.5", "Effect: customExposure start (from 0 to 2 in 0.5 s)",
         0.5},
        // Left out, every parameter is 0: the effect starts at once and holds nothing.
        {"@rgbShiftInOut", "Effect: rgbShiftInOut start (value 0, in 0 s, out 0 s)", 0},
        {"@flashOnce", "Effect: flashOnce start (from 0 to 0 in 0 s)", 0},
    };
    for (const auto& c : cases) {
        log().Clear();
        auto run = Run(c.line);
        EXPECT_TRUE(log().Contains(c.started)) << c.line;
        if (c.hold > 0) {
            StepSeconds(c.hold - 0.1);
            EXPECT_FALSE(run.IsCompleted()) << c.line << " ended before its hold";
        }
        EXPECT_TRUE(StepUntil([&] { return run.IsCompleted(); }, 0.2)) << c.line << " held past its hold";
        StepSeconds(1);  // let the animation end before the next effect
    }
}

// Each alias takes its own parameters only, in its order and with its own types.
TEST(EffectCommandTableTest, EachAliasTakesItsOwnParametersOnly) {
    engine::CommandRegistry registry;
    RegisterEffectCommands(registry);
    const auto make = [&](const std::string& text, std::vector<engine::ScriptDiagnostic>& errors) {
        const auto parsed = engine::ScriptParser::Parse("Effects", text);
        EXPECT_TRUE(parsed.ok()) << text;
        return registry.Create(parsed.script.lines().at(0), "Effects", errors);
    };
    const struct {
        const char* line;
        std::vector<std::string> parameters;  // after the base's "if"; empty: the line is refused
    } cases[] = {
        {"@flashInOut inTime:1 outTime:2", {"inTime", "outTime"}},
        {"@flashOnce startValue:0 endValue:1 duration:2", {"startValue", "endValue", "duration"}},
        {"@rgbShiftIn value:20 inTime:1", {"value", "inTime"}},
        {"@rgbShiftInOut value:20 inTime:1 outTime:2", {"value", "inTime", "outTime"}},
        {"@rgbShiftOut outTime:1", {"outTime"}},
        {"@customExposure startValue:0 endValue:1 duration:2", {"startValue", "endValue", "duration"}},
        {"@RGBSHIFTOUT outTime:1", {"outTime"}},  // aliases match in any case
        {"@rgbShiftOut value:20", {}},            // another effect's parameter
        {"@flashInOut duration:1", {}},
        {"@customExposure value:1", {}},
        {"@rgbShiftIn value:1.5", {}},  // the shift is an integer
        {"@flashOnce duration:slow", {}},
    };
    for (const auto& c : cases) {
        std::vector<engine::ScriptDiagnostic> errors;
        const auto command = make(c.line, errors);
        if (c.parameters.empty()) {
            EXPECT_EQ(command, nullptr) << c.line;
            EXPECT_EQ(errors.size(), 1u) << c.line;
            continue;
        }
        ASSERT_NE(command, nullptr) << c.line << ": " << (errors.empty() ? "" : errors[0].ToString());
        std::vector<std::string> names;
        for (const engine::CommandParameter* p : command->parameters()) {
            if (p->name() == "if") continue;
            names.push_back(p->name());
            EXPECT_TRUE(p->HasValue()) << c.line << " " << p->name();
        }
        EXPECT_EQ(names, c.parameters) << c.line;
    }
}

}  // namespace
}  // namespace veyra::testing
