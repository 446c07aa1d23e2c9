#include "platform/script/scripts/Script.h"

namespace engine {

const ScriptParameter* ScriptLine::Parameter(const std::string& name) const {
    for (const auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

std::optional<std::size_t> Script::FindLabel(const std::string& label) const {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].kind == ScriptLineKind::Label && lines[i].label == label) return i;
    return std::nullopt;
}

std::vector<std::string> Script::Labels() const {
    std::vector<std::string> out;
    for (const auto& line : lines)
        if (line.kind == ScriptLineKind::Label) out.push_back(line.label);
    return out;
}

}  // namespace engine
