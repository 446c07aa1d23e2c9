#include "platform/script/scripts/Script.h"

namespace engine {

const ScriptParameter* ScriptLine::Parameter(const std::string& name) const {
    for (const auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

void Script::IndexLabels() {
    labelIndex_.clear();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].kind == ScriptLineKind::Label) labelIndex_.emplace(lines[i].label, i);
    indexedLines_ = lines.size();
    indexed_ = true;
}

std::optional<std::size_t> Script::FindLabel(const std::string& label) const {
    if (indexed_ && indexedLines_ == lines.size()) {
        const auto found = labelIndex_.find(label);
        if (found == labelIndex_.end()) return std::nullopt;
        const ScriptLine& line = lines[found->second];
        if (line.kind == ScriptLineKind::Label && line.label == label) return found->second;
        // The line changed under the index: fall back to the scan below.
    }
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
