#include "platform/script/scripts/Script.h"

#include "platform/script/scripts/ScriptParser.h"

namespace engine {

static_assert(sizeof(ScriptLine) <= 48, "a long script is mostly line records");

ScriptLine ScriptLine::MakeCommand(int lineNumber, std::string_view alias,
                                   std::span<const ScriptParameter> parameters) {
    ScriptLine line;
    line.kind = ScriptLineKind::Command;
    line.lineNumber = lineNumber;
    line.SetHead(alias);
    line.SetParameters(parameters);
    return line;
}

std::uint32_t ScriptLine::textIdNumber() const {
    if (kind != ScriptLineKind::Print) return 0;
    return explicitTextId_ ? textId_ : ScriptParser::ContinueTextIdHash(textId_, body());
}

std::string ScriptLine::textId() const {
    return kind == ScriptLineKind::Print ? ScriptParser::FormatTextId(textIdNumber()) : std::string();
}

const ScriptParameter* ScriptLine::Parameter(std::string_view name) const {
    for (const auto& p : parameters())
        if (p.name == name) return &p;
    return nullptr;
}

std::optional<std::size_t> Script::FindLabel(std::string_view label) const {
    const auto found = labelIndex_.find(label);
    if (found == labelIndex_.end()) return std::nullopt;
    return found->second;
}

std::vector<std::string> Script::Labels() const {
    std::vector<std::string> out;
    for (const auto& line : lines_)
        if (line.kind == ScriptLineKind::Label) out.emplace_back(line.label());
    return out;
}

}  // namespace engine
