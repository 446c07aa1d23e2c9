#include "platform/script/scripts/ScriptParser.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <unordered_set>

#include "platform/core/Text.h"

namespace engine {

namespace {

// One table instead of the C library's classification calls, which go through the locale per byte.
enum : std::uint8_t { kNameChar = 1, kIdentifierChar = 2, kLowerHexDigit = 4 };
constexpr std::array<std::uint8_t, 256> kClasses = [] {
    std::array<std::uint8_t, 256> table{};
    for (std::size_t c = 0; c < table.size(); ++c) {
        const bool digit = c >= '0' && c <= '9';
        const bool alnum = digit || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (alnum || c == '_') table[c] |= kIdentifierChar;
        if (alnum || c == '_' || c == '-' || c == '.' || c >= 0x80) table[c] |= kNameChar;
        if (digit || (c >= 'a' && c <= 'f')) table[c] |= kLowerHexDigit;
    }
    return table;
}();

bool Is(char c, std::uint8_t what) { return (kClasses[static_cast<unsigned char>(c)] & what) != 0; }
bool IsNameChar(char c) { return Is(c, kNameChar); }
bool IsIdentifierChar(char c) { return Is(c, kIdentifierChar); }
// Inside a line a carriage return is not a separator, unlike at its ends (Trim).
bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

constexpr std::uint32_t kFnvOffset = 2166136261u;
std::uint32_t Fnv(std::uint32_t hash, std::string_view s) {
    for (char c : s) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

// How many records a text needs at most: its lines, and its parameters (at most one nameless value
// a command and one named value a colon). Counted in blocks small enough for byte counters, which
// the compiler turns into wide compares.
struct Counts {
    std::size_t lineBreaks = 0;
    std::size_t parameters = 0;
};
Counts Count(std::string_view text) {
    Counts counts;
    constexpr std::size_t kBlock = 240;
    for (std::size_t at = 0; at < text.size(); at += kBlock) {
        const std::size_t end = std::min(text.size(), at + kBlock);
        std::uint8_t breaks = 0;
        std::uint8_t marks = 0;
        for (std::size_t i = at; i < end; ++i) {
            breaks = static_cast<std::uint8_t>(breaks + (text[i] == '\n'));
            marks = static_cast<std::uint8_t>(marks + (text[i] == '@') + (text[i] == ':'));
        }
        counts.lineBreaks += breaks;
        counts.parameters += marks;
    }
    return counts;
}

// Printed text: "\n" is a line break, "\\" a backslash, "\:" a colon.
std::string UnescapeText(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char next = s[i + 1];
            if (next == 'n') {
                out += '\n';
                ++i;
                continue;
            }
            if (next == '\\' || next == ':') {
                out += next;
                ++i;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// A trailing " ~xxxxxxxx" names the line's text id explicitly (kept when a line is reworded).
std::optional<std::uint32_t> TakeExplicitId(std::string_view& text) {
    if (text.size() < 10) return std::nullopt;
    const std::string_view tail = text.substr(text.size() - 9);
    if (tail[0] != '~') return std::nullopt;
    std::uint32_t id = 0;
    for (char c : tail.substr(1)) {
        if (!Is(c, kLowerHexDigit)) return std::nullopt;
        id = id << 4 | static_cast<std::uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    const std::string_view before = text.substr(0, text.size() - 9);
    if (!before.empty() && !IsSeparator(before.back())) return std::nullopt;
    text = Trim(before);
    return id;
}

}  // namespace

std::string ScriptDiagnostic::ToString() const { return script + ":" + std::to_string(line) + ": " + message; }

std::string ScriptParser::FormatTextId(std::uint32_t hash) {
    std::string id(9, '~');
    for (std::size_t i = 8; i > 0; --i, hash >>= 4) id[i] = "0123456789abcdef"[hash & 0xFu];
    return id;
}

std::uint32_t ScriptParser::TextIdSeed(std::string_view scriptName) { return Fnv(Fnv(kFnvOffset, scriptName), "\n"); }

std::uint32_t ScriptParser::ContinueTextIdHash(std::uint32_t hash, std::string_view text) { return Fnv(hash, text); }

std::string ScriptParser::TextId(std::string_view scriptName, std::string_view text) {
    return FormatTextId(Fnv(TextIdSeed(scriptName), text));
}

// The reading of lines, shared by Parse (which keeps every line) and ForEachLine (which shows each
// and forgets it). The sink gives each line's record and its parameters' array, keeps values whose
// escapes were resolved, and knows the labels so far.
template <typename Sink>
void ScriptParser::ReadLines(const std::string& scriptName, std::string_view text, int& lineNumber, Sink& sink,
                             std::vector<ScriptDiagnostic>& errors) {
    auto fail = [&](int line, std::string message) { errors.push_back({scriptName, line, std::move(message)}); };
    // A line's record keeps 32-bit sizes.
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
        fail(0, "the script is 4 GiB or larger");
        return;
    }
    // Every text id hashes the script's name first.
    const std::uint32_t idSeed = TextIdSeed(scriptName);

    // A byte-order mark at the very start is an editor's habit, not text.
    if (lineNumber == 0 && text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

    while (!text.empty() || lineNumber == 0) {
        const auto newline = text.find('\n');
        const std::string_view raw = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        ++lineNumber;
        ScriptLine& line = sink.Begin();
        const std::size_t problemsBefore = errors.size();
        line.lineNumber = lineNumber;
        const std::string_view body = Trim(raw);

        if (body.empty()) {
            line.kind = ScriptLineKind::Empty;
        } else if (body.front() == ';') {
            line.kind = ScriptLineKind::Comment;
            line.SetBody(Trim(body.substr(1)));
        } else if (body.front() == '#') {
            line.kind = ScriptLineKind::Label;
            const std::string_view label = Trim(body.substr(1));
            line.SetHead(label);
            if (label.empty()) {
                fail(lineNumber, "a label needs a name after '#'");
            } else if (std::find_if_not(label.begin(), label.end(), IsIdentifierChar) != label.end()) {
                sink.AddLabel(label);
                fail(lineNumber, "label '" + std::string(label) + "' may hold only letters, digits and '_'");
            } else if (!sink.AddLabel(label)) {
                fail(lineNumber, "label '" + std::string(label) + "' is defined twice");
            }
        } else if (body.front() == '@') {
            line.kind = ScriptLineKind::Command;
            line.SetBody(body.substr(1));
            std::size_t i = 1;
            while (i < body.size() && IsNameChar(body[i])) ++i;
            line.SetHead(body.substr(1, i - 1));
            if (i == 1) fail(lineNumber, "a command needs a name right after '@'");
            auto& parameters = sink.Parameters();
            const std::size_t first = parameters.size();
            const int indent = static_cast<int>(body.data() - raw.data());
            bool broken = false;
            while (!broken && i < body.size()) {
                while (i < body.size() && IsSeparator(body[i])) ++i;
                if (i >= body.size()) break;
                ScriptParameter parameter;
                parameter.column = static_cast<int>(i) + 1 + indent;
                // name:  — a word followed by ':' (outside quotes)
                std::size_t j = i;
                while (j < body.size() && IsIdentifierChar(body[j])) ++j;
                if (j > i && j < body.size() && body[j] == ':') {
                    parameter.name = body.substr(i, j - i);
                    i = j + 1;
                }
                if (i < body.size() && body[i] == '"') {
                    parameter.quoted = true;
                    const std::size_t start = ++i;
                    bool closed = false;
                    bool escaped = false;
                    while (i < body.size()) {
                        const char c = body[i];
                        if (c == '\\' && i + 1 < body.size() && (body[i + 1] == '"' || body[i + 1] == '\\')) {
                            escaped = true;
                            i += 2;
                            continue;
                        }
                        if (c == '"') {
                            closed = true;
                            break;
                        }
                        ++i;
                    }
                    const std::string_view written = body.substr(start, i - start);
                    if (closed) ++i;
                    if (!escaped) {
                        parameter.value = written;
                    } else {
                        std::string value;
                        value.reserve(written.size());
                        for (std::size_t k = 0; k < written.size(); ++k) {
                            if (written[k] == '\\' && k + 1 < written.size() &&
                                (written[k + 1] == '"' || written[k + 1] == '\\'))
                                ++k;
                            value += written[k];
                        }
                        parameter.value = sink.Keep(std::move(value));
                    }
                    if (!closed) {
                        fail(lineNumber, "a quoted value is not closed");
                        broken = true;
                    } else if (i < body.size() && !IsSeparator(body[i])) {
                        fail(lineNumber,
                             "expected a blank after the closing quote at column " + std::to_string(parameter.column));
                        broken = true;
                    }
                } else {
                    const std::size_t start = i;
                    while (i < body.size() && !IsSeparator(body[i])) ++i;
                    if (parameter.name.empty() && parameters.size() == first) {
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
                    parameter.value = body.substr(start, i - start);
                    if (!parameter.name.empty() && parameter.value.empty()) {
                        fail(lineNumber, "parameter '" + std::string(parameter.name) + "' has no value");
                        broken = true;
                    }
                }
                if (broken) break;
                if (std::any_of(parameters.begin() + static_cast<std::ptrdiff_t>(first), parameters.end(),
                                [&](const ScriptParameter& p) { return p.name == parameter.name; })) {
                    fail(lineNumber, parameter.name.empty()
                                         ? std::string("a command takes one nameless value only")
                                         : "parameter '" + std::string(parameter.name) + "' is given twice");
                    break;
                }
                parameters.push_back(parameter);
            }
            sink.SetParameters(line, first);
        } else {
            line.kind = ScriptLineKind::Print;
            std::string_view printed = body;
            std::size_t k = 0;
            while (k < printed.size() && IsNameChar(printed[k])) ++k;
            if (k > 0 && k < printed.size() && printed[k] == ':' &&
                (k + 1 == printed.size() || IsSeparator(printed[k + 1]))) {
                line.SetHead(printed.substr(0, k));
                printed = Trim(printed.substr(k + 1));
            }
            const auto explicitId = TakeExplicitId(printed);
            line.SetBody(printed.find('\\') == std::string_view::npos ? printed : sink.Keep(UnescapeText(printed)));
            line.explicitTextId_ = explicitId.has_value();
            line.textId_ = explicitId ? *explicitId : idSeed;
        }
        sink.End(line, errors.size() == problemsBefore);
        if (newline == std::string_view::npos) break;
    }
}

ScriptParseResult ScriptParser::Parse(std::string scriptName, std::string source) {
    ScriptParseResult result;
    Script& script = result.script;
    script.name_ = scriptName;
    script.storage_ = std::make_unique<Script::Storage>();
    script.storage_->source = std::move(source);
    std::string_view text = script.storage_->source;

    // Every record made in place: growing the arrays would move every record made so far.
    const Counts counts = Count(text);
    script.lines_.reserve(counts.lineBreaks + 1);
    script.parameters_.reserve(counts.parameters);

    struct Keeper {
        Script& script;
        // Parameters go to one array for the whole script; each command line's span into it is set
        // once the array stops growing.
        struct ParameterRun {
            std::size_t line;
            std::size_t first;
        };
        std::vector<ParameterRun> runs;

        ScriptLine& Begin() { return script.lines_.emplace_back(); }
        Script::Parameters& Parameters() { return script.parameters_; }
        void SetParameters(const ScriptLine&, std::size_t first) {
            if (script.parameters_.size() > first) runs.push_back({script.lines_.size() - 1, first});
        }
        std::string_view Keep(std::string value) { return script.storage_->resolved.emplace_back(std::move(value)); }
        // The first line of a label wins, should it be written twice.
        bool AddLabel(std::string_view label) {
            return script.labelIndex_.try_emplace(label, static_cast<std::uint32_t>(script.lines_.size() - 1)).second;
        }
        void End(const ScriptLine&, bool) {}
    } keeper{script, {}};
    int lineNumber = 0;
    ReadLines(scriptName, text, lineNumber, keeper, result.errors);

    for (std::size_t r = 0; r < keeper.runs.size(); ++r) {
        const std::size_t end = r + 1 < keeper.runs.size() ? keeper.runs[r + 1].first : script.parameters_.size();
        script.lines_[keeper.runs[r].line].SetParameters(std::span<const ScriptParameter>(
            script.parameters_.data() + keeper.runs[r].first, end - keeper.runs[r].first));
    }
    return result;
}

// Shows each line to a visitor and forgets it.
struct ScriptParser::LineShower {
    const LineVisitor& visit;
    ScriptLine line;
    std::vector<ScriptParameter> parameters;
    std::deque<std::string> resolved;
    // Owned: read in pieces, the text a label came from is gone once its piece is read.
    std::unordered_set<std::string> labels;

    ScriptLine& Begin() {
        line = ScriptLine();
        parameters.clear();
        resolved.clear();
        return line;
    }
    std::vector<ScriptParameter>& Parameters() { return parameters; }
    void SetParameters(ScriptLine& of, std::size_t) { of.SetParameters(parameters); }
    std::string_view Keep(std::string value) { return resolved.emplace_back(std::move(value)); }
    bool AddLabel(std::string_view label) { return labels.emplace(label).second; }
    void End(const ScriptLine& of, bool parsed) { visit(of, parsed); }
};

Expected<std::vector<ScriptDiagnostic>> ScriptParser::ForEachLine(const std::string& scriptName,
                                                                  const PieceReader& read, const LineVisitor& visit,
                                                                  std::size_t pieceSize) {
    LineShower shower{visit, {}, {}, {}, {}};
    std::vector<ScriptDiagnostic> errors;
    int lineNumber = 0;
    // Whole lines are read from each piece; a line the piece ends inside waits at the front of the
    // buffer for the rest, and the buffer grows only for a line longer than itself.
    std::vector<char> buffer(std::max<std::size_t>(pieceSize, 1));
    std::size_t held = 0;
    for (;;) {
        if (held == buffer.size()) buffer.resize(buffer.size() * 2);
        const auto got = read(std::span<char>(buffer.data() + held, buffer.size() - held));
        if (!got) return Fail(got.message());
        if (*got == 0) break;
        held += *got;
        const std::string_view piece(buffer.data(), held);
        const std::size_t lastBreak = piece.rfind('\n');
        if (lastBreak == std::string_view::npos) continue;  // the line goes on in the next piece
        ReadLines(scriptName, piece.substr(0, lastBreak + 1), lineNumber, shower, errors);
        held -= lastBreak + 1;
        std::memmove(buffer.data(), buffer.data() + lastBreak + 1, held);
    }
    // What follows the last line break is the last line; an empty script is one empty line.
    if (held > 0 || lineNumber == 0)
        ReadLines(scriptName, std::string_view(buffer.data(), held), lineNumber, shower, errors);
    return errors;
}

std::vector<ScriptDiagnostic> ScriptParser::ForEachLine(const std::string& scriptName, std::string_view text,
                                                        const LineVisitor& visit) {
    LineShower shower{visit, {}, {}, {}, {}};
    std::vector<ScriptDiagnostic> errors;
    int lineNumber = 0;
    ReadLines(scriptName, text, lineNumber, shower, errors);
    return errors;
}

}  // namespace engine
