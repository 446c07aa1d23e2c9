/*
 * Reads single lines out of a script's one source text on request. Script finds a line's span from
 * the recorded starts and hands it to ScriptParser, which fills a ScriptLine with views into that
 * text. Values that had to be rewritten live in a deque shared between copies of the line, so
 * copying a record leaves its views valid.
 */
#include "platform/script/scripts/Script.h"

#include <stdexcept>

#include "platform/script/scripts/ScriptParser.h"

namespace engine {

ScriptLine ScriptLine::MakeCommand(int lineNumber, std::string_view alias,
                                   std::span<const ScriptParameter> parameters) {
    ScriptLine line;
    line.kind = ScriptLineKind::Command;
    line.lineNumber = lineNumber;
    // Only a view is stored, so the alias text must outlive the line too. body_ stays empty, and
    // so does statement().
    line.head_ = alias;
    line.parameters_.assign(parameters.begin(), parameters.end());
    return line;
}

void ScriptLine::DropResolved() {
    // A copy made of the last line may still view these values.
    if (resolved_.use_count() == 1)
        resolved_->clear();
    else
        resolved_.reset();
}

std::string_view ScriptLine::Keep(std::string value) {
    if (!resolved_) resolved_ = std::make_shared<std::deque<std::string>>();
    return resolved_->emplace_back(std::move(value));
}

std::uint32_t ScriptLine::textIdNumber() const {
    if (kind != ScriptLineKind::Print) return 0;
    // A derived id continues the script name's hash over the text, so editing the text changes the
    // id while changing the author does not.
    return explicitTextId_ ? textId_ : ScriptParser::ContinueTextIdHash(textId_, body_);
}

std::string ScriptLine::textId() const {
    return kind == ScriptLineKind::Print ? ScriptParser::FormatTextId(textIdNumber()) : std::string();
}

const ScriptParameter* ScriptLine::Parameter(std::string_view name) const {
    for (const auto& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

ScriptLine ScriptLines::iterator::operator*() const { return script_->Line(index_); }
std::size_t ScriptLines::size() const { return script_->lineCount(); }
ScriptLine ScriptLines::operator[](std::size_t index) const { return script_->Line(index); }
ScriptLine ScriptLines::at(std::size_t index) const {
    if (index >= size()) throw std::out_of_range("line " + std::to_string(index + 1) + " is past the script's end");
    return script_->Line(index);
}

std::string_view Script::Written(std::size_t index) const {
    const std::string_view source = *source_;
    const std::size_t start = lineStarts_[index];
    const std::size_t end = index + 1 < lineStarts_.size() ? lineStarts_[index + 1] - 1 : lastLineEnd_;
    return source.substr(start, end - start);
}

ScriptLine Script::Line(std::size_t index) const {
    ScriptLine line;
    ReadLine(index, line);
    return line;
}

void Script::ReadLine(std::size_t index, ScriptLine& into) const { ScriptParser::ReadLine(*this, index, into); }

ScriptLineKind Script::KindAt(std::size_t index) const { return ScriptParser::KindOf(Written(index)); }

std::string_view Script::StatementAt(std::size_t index) const { return ScriptParser::StatementOf(Written(index)); }

std::optional<std::size_t> Script::FindLabel(std::string_view label) const {
    const auto found = labelIndex_.find(label);
    if (found == labelIndex_.end()) return std::nullopt;
    return found->second;
}

std::vector<std::string> Script::Labels() const {
    std::vector<std::string> out;
    ScriptLine line;
    for (std::size_t i = 0; i < lineCount(); ++i) {
        // The cheap kind check spares a full read of lines that are not labels. A label written
        // twice is listed twice, in source order.
        if (KindAt(i) != ScriptLineKind::Label) continue;
        ReadLine(i, line);
        out.emplace_back(line.label());
    }
    return out;
}

}  // namespace engine
