// Story scripts and expressions: the script parser, the expression compiler (both forms) and the
// evaluation of what compiles, against a store the expressions may write to.

#include <cstdint>

#include "FuzzSupport.h"
#include "platform/script/Expression.h"
#include "platform/script/VariableStore.h"
#include "platform/script/scripts/ScriptParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string_view text = fuzz::Text(data, size);
    const auto parsed = engine::ScriptParser::Parse("Fuzz", std::string(text));
    // Reading line by line (the linter's way) must see the lines Parse keeps, with the same problems.
    std::size_t seen = 0;
    const auto problems = engine::ScriptParser::ForEachLine("Fuzz", text, [&](const engine::ScriptLine& line, bool) {
        if (seen >= parsed.script.lines().size()) fuzz::Broken("reading line by line saw more lines than the parse");
        const std::size_t index = seen++;
        const auto kept = parsed.script.Line(index);
        if (line.kind != kept.kind || line.text() != kept.text() || line.lineNumber != kept.lineNumber ||
            line.statement() != kept.statement() || line.parameters().size() != kept.parameters().size())
            fuzz::Broken("line " + std::to_string(line.lineNumber) + " read line by line differs from the parsed one");
        // The script tells a line's kind and statement without reading it whole; it must agree.
        if (parsed.script.KindAt(index) != kept.kind || parsed.script.StatementAt(index) != kept.statement())
            fuzz::Broken("line " + std::to_string(line.lineNumber) +
                         "'s kind or statement differs when not read whole");
    });
    if (seen != parsed.script.lines().size() || problems.size() != parsed.errors.size())
        fuzz::Broken("reading line by line saw other lines or problems than the parse");

    engine::VariableStore store;
    if (const auto compiled = engine::CompiledExpression::Compile(text)) {
        (void)compiled.value().EvaluateString(store);
        (void)compiled.value().EvaluateBool(store);
        (void)compiled.value().EvaluateNumber(store);
    }
    if (const auto assignments = engine::CompiledExpression::CompileAssignments(text)) {
        (void)assignments.value().Execute(store);
        (void)assignments.value().Execute(store);  // a second run reads what the first wrote
    }
    return 0;
}
