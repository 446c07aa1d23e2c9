// A long story script as the player meets it: parsed once when it is first played, then a command
// made for each of its command lines. Budget: a 20,000-line script in under 20 ms, both steps.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/script/commands/CommandRegistry.h"
#include "platform/script/player/BuiltinCommands.h"
#include "platform/script/scripts/ScriptParser.h"

namespace {

constexpr int kLines = 20000;

// The mix of a real chapter: mostly dialogue and narration, a command every few lines, labels,
// comments and blank lines between scenes.
std::string MakeScript() {
    std::string text;
    for (int i = 0; i < kLines; ++i) {
        switch (i % 20) {
            case 0: text += "# Scene" + std::to_string(i) + "\n"; break;
            case 1: text += "@back Backgrounds/Forest\n"; break;
            case 2: text += "@bgm Music/Rain volume:0.6 fade:1.5\n"; break;
            case 3: text += "; the rain gets heavier\n"; break;
            case 7: text += "@char Kai pos:0.3 pic:Characters/Kai\n"; break;
            case 9: text += "@SetCustomVariable \"score = score + 1; seen = true\" if:\"score < 100\"\n"; break;
            case 12: text += "@Wait 0.5\n"; break;
            case 14:
                text += "@choice \"Wait with her\" goto:.Scene" + std::to_string(i - 14) + " set:\"waited = true\"\n";
                break;
            case 15: text += "@Gosub .Scene" + std::to_string(i - 15) + "\n"; break;
            case 19: text += "\n"; break;
            default:
                text += (i % 2 ? "Kai: " : "Morwen: ") + std::string("The lantern swayed between the trees, line ") +
                        std::to_string(i) + ".\n";
        }
    }
    return text;
}

void BM_ParseScript(benchmark::State& state) {
    const std::string text = MakeScript();
    for (auto _ : state) {
        auto parsed = engine::ScriptParser::Parse("Chapter", text);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ParseScript)->Unit(benchmark::kMillisecond);

void BM_ParseScriptAndCreateCommands(benchmark::State& state) {
    const std::string text = MakeScript();
    engine::CommandRegistry registry;
    engine::RegisterBuiltinCommands(registry);
    for (auto _ : state) {
        auto parsed = engine::ScriptParser::Parse("Chapter", text);
        std::vector<engine::ScriptDiagnostic> errors;
        std::vector<std::unique_ptr<engine::Command>> commands;
        commands.reserve(parsed.script.lineCount());
        engine::ScriptLine line;  // one record read line after line, as the player reads them
        for (std::size_t i = 0; i < parsed.script.lineCount(); ++i) {
            if (parsed.script.KindAt(i) != engine::ScriptLineKind::Command) continue;
            parsed.script.ReadLine(i, line);
            commands.push_back(registry.Create(line, "Chapter", errors));
        }
        if (!errors.empty()) state.SkipWithError(errors.front().ToString().c_str());
        benchmark::DoNotOptimize(commands);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ParseScriptAndCreateCommands)->Unit(benchmark::kMillisecond);

}  // namespace
