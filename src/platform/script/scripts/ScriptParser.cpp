#include "platform/script/scripts/ScriptParser.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <unordered_set>

namespace engine {

namespace {

// Inside a line a carriage return is not a separator, unlike at its ends (Trim).
bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

bool IsNameChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) != 0 || c == '_' || c == '-' || c == '.' || u >= 0x80;
}

bool IsIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Printed text: "\n" is a line break, "\\" a backslash, "\:" a colon.
std::string UnescapeText(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char next = s[i + 1];
            if (next == 'n') { out += '\n'; ++i; continue; }
            if (next == '\\' || next == ':') { out += next; ++i; continue; }
        }
        out += s[i];
    }
    return out;
}

// A trailing " ~xxxxxxxx" names the line's text id explicitly (kept when a line is reworded).
std::optional<std::string> TakeExplicitId(std::string_view& text) {
    if (text.size() < 10) return std::nullopt;
    const std::string_view tail = text.substr(text.size() - 9);
    if (tail[0] != '~') return std::nullopt;
    for (char c : tail.substr(1))
        if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c))) return std::nullopt;
    const std::string_view before = text.substr(0, text.size() - 9);
    if (!before.empty() && !IsSeparator(before.back())) return std::nullopt;
    text = Trim(before);
    return std::string(tail);
}

// A label line's name, as a view into the script's text (which outlives the parse).
std::string_view LabelOf(std::string_view body) { return Trim(body.substr(1)); }

}  // namespace

std::string ScriptDiagnostic::ToString() const { return script + ":" + std::to_string(line) + ": " + message; }

std::string ScriptParser::TextId(std::string_view scriptName, std::string_view text) {
    std::uint32_t hash = 2166136261u;
    auto feed = [&](std::string_view s) {
        for (char c : s) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 16777619u;
        }
    };
    feed(scriptName);
    feed("\n");
    feed(text);
    std::string id(9, '~');
    for (std::size_t i = 8; i > 0; --i, hash >>= 4) id[i] = "0123456789abcdef"[hash & 0xFu];
    return id;
}

ScriptParseResult ScriptParser::Parse(std::string scriptName, std::string_view text) {
    ScriptParseResult result;
    result.script.name = scriptName;
    // One record a line, made in place: growing the vector would move every record made so far.
    result.script.lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::unordered_set<std::string_view> labels;
    int lineNumber = 0;
    auto fail = [&](int line, std::string message) { result.errors.push_back({scriptName, line, std::move(message)}); };

    // A byte-order mark at the very start is an editor's habit, not text.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

    while (!text.empty() || lineNumber == 0) {
        const auto newline = text.find('\n');
        std::string_view raw = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        ++lineNumber;
        ScriptLine line;
        line.lineNumber = lineNumber;
        const std::string_view body = Trim(raw);

        if (body.empty()) {
            line.kind = ScriptLineKind::Empty;
        } else if (body.front() == ';') {
            line.kind = ScriptLineKind::Comment;
            line.text = std::string(Trim(body.substr(1)));
        } else if (body.front() == '#') {
            line.kind = ScriptLineKind::Label;
            line.label = std::string(Trim(body.substr(1)));
            if (line.label.empty()) {
                fail(lineNumber, "a label needs a name after '#'");
            } else if (std::find_if_not(line.label.begin(), line.label.end(), IsIdentifierChar) != line.label.end()) {
                fail(lineNumber, "label '" + line.label + "' may hold only letters, digits and '_'");
            } else if (!labels.insert(LabelOf(body)).second) {
                fail(lineNumber, "label '" + line.label + "' is defined twice");
            }
        } else if (body.front() == '@') {
            line.kind = ScriptLineKind::Command;
            std::size_t i = 1;
            while (i < body.size() && IsNameChar(body[i])) ++i;
            line.command = std::string(body.substr(1, i - 1));
            if (line.command.empty()) {
                fail(lineNumber, "a command needs a name right after '@'");
            }
            bool broken = false;
            while (!broken && i < body.size()) {
                while (i < body.size() && IsSeparator(body[i])) ++i;
                if (i >= body.size()) break;
                ScriptParameter parameter;
                parameter.column = static_cast<int>(i) + 1 + static_cast<int>(raw.find_first_not_of(" \t"));
                // name:  — a word followed by ':' (outside quotes)
                std::size_t j = i;
                while (j < body.size() && IsIdentifierChar(body[j])) ++j;
                if (j > i && j < body.size() && body[j] == ':') {
                    parameter.name = std::string(body.substr(i, j - i));
                    i = j + 1;
                }
                if (i < body.size() && body[i] == '"') {
                    parameter.quoted = true;
                    ++i;
                    bool closed = false;
                    while (i < body.size()) {
                        const char c = body[i];
                        if (c == '\\' && i + 1 < body.size() && (body[i + 1] == '"' || body[i + 1] == '\\')) {
                            parameter.value += body[i + 1];
                            i += 2;
                            continue;
                        }
                        if (c == '"') {
                            closed = true;
                            ++i;
                            break;
                        }
                        parameter.value += c;
                        ++i;
                    }
                    if (!closed) {
                        fail(lineNumber, "a quoted value is not closed");
                        broken = true;
                    } else if (i < body.size() && !IsSeparator(body[i])) {
                        fail(lineNumber, "expected a blank after the closing quote at column " + std::to_string(parameter.column));
                        broken = true;
                    }
                } else {
                    const std::size_t start = i;
                    while (i < body.size() && !IsSeparator(body[i])) ++i;
                    if (parameter.name.empty() && line.parameters.empty()) {
                        // An unquoted nameless value runs on to the first `name:` word, so generated
                        // lines such as "@SetCustomVariable a = 1; b = 2" read as one expression.
                        std::size_t end = i;
                        while (end < body.size()) {
                            std::size_t word = end;
                            while (word < body.size() && IsSeparator(body[word])) ++word;
                            if (word >= body.size()) break;
                            std::size_t k = word;
                            while (k < body.size() && IsIdentifierChar(body[k])) ++k;
                            if (k > word && k < body.size() && body[k] == ':') break;
                            if (body[word] == '"') break;
                            end = word;
                            while (end < body.size() && !IsSeparator(body[end])) ++end;
                        }
                        i = end;
                    }
                    parameter.value = std::string(body.substr(start, i - start));
                    if (!parameter.name.empty() && parameter.value.empty()) {
                        fail(lineNumber, "parameter '" + parameter.name + "' has no value");
                        broken = true;
                    }
                }
                if (broken) break;
                if (std::any_of(line.parameters.begin(), line.parameters.end(),
                                [&](const ScriptParameter& p) { return p.name == parameter.name; })) {
                    fail(lineNumber, parameter.name.empty() ? std::string("a command takes one nameless value only")
                                                            : "parameter '" + parameter.name + "' is given twice");
                    broken = true;
                    break;
                }
                line.parameters.push_back(std::move(parameter));
            }
        } else {
            line.kind = ScriptLineKind::Print;
            std::string_view printed = body;
            std::size_t k = 0;
            while (k < printed.size() && IsNameChar(printed[k])) ++k;
            if (k > 0 && k < printed.size() && printed[k] == ':' && (k + 1 == printed.size() || IsSeparator(printed[k + 1]))) {
                line.author = std::string(printed.substr(0, k));
                printed = Trim(printed.substr(k + 1));
            }
            const auto explicitId = TakeExplicitId(printed);
            line.text = UnescapeText(printed);
            line.textId = explicitId ? *explicitId : TextId(scriptName, line.text);
        }
        result.script.lines.push_back(std::move(line));
        if (newline == std::string_view::npos) break;
    }
    result.script.IndexLabels();
    return result;
}

}  // namespace engine
