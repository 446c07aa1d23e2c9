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

// How many line breaks a text holds, counted in blocks small enough for byte counters, which the
// compiler turns into wide compares (a long script is counted before it is read).
std::size_t CountLineBreaks(std::string_view text) {
    std::size_t count = 0;
    constexpr std::size_t kBlock = 255;
    for (std::size_t at = 0; at < text.size(); at += kBlock) {
        const std::size_t end = std::min(text.size(), at + kBlock);
        std::uint8_t breaks = 0;
        for (std::size_t i = at; i < end; ++i) breaks = static_cast<std::uint8_t>(breaks + (text[i] == '\n'));
        count += breaks;
    }
    return count;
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

ScriptLineKind ScriptParser::KindOf(std::string_view written) {
    // The first character after the blanks decides; the blanks at the end cannot change it.
    std::size_t first = 0;
    while (first < written.size() && IsBlank(written[first])) ++first;
    if (first == written.size()) return ScriptLineKind::Empty;
    switch (written[first]) {
        case ';': return ScriptLineKind::Comment;
        case '#': return ScriptLineKind::Label;
        case '@': return ScriptLineKind::Command;
        default: return ScriptLineKind::Print;
    }
}

std::string_view ScriptParser::StatementOf(std::string_view written) {
    const std::string_view body = Trim(written);
    return !body.empty() && body.front() == '@' ? body.substr(1) : std::string_view();
}

// The reading of lines, shared by Parse (which keeps where each line starts), ForEachLine (which
// shows each line and forgets it) and a script's reading of one line again. The sink gives the
// record each line is read into, and knows the labels so far.
template <typename Sink>
void ScriptParser::ReadLines(const std::string& scriptName, std::string_view text, int& lineNumber, Sink& sink,
                             std::vector<ScriptDiagnostic>& errors) {
    // A script keeps where its lines start as 32-bit offsets.
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
        errors.push_back({scriptName, 0, "the script is 4 GiB or larger"});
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
        ScriptLine& line = sink.Begin(raw);
        const bool parsed = ReadOne(scriptName, raw, lineNumber, idSeed, line, sink, errors);
        sink.End(line, parsed);
        if (newline == std::string_view::npos) break;
    }
}

template <typename Labels>
bool ScriptParser::ReadOne(const std::string& scriptName, std::string_view raw, int lineNumber, std::uint32_t idSeed,
                           ScriptLine& line, Labels& labels, std::vector<ScriptDiagnostic>& errors) {
    auto fail = [&](int at, std::string message) { errors.push_back({scriptName, at, std::move(message)}); };
    const std::size_t problemsBefore = errors.size();
    line.lineNumber = lineNumber;
    const std::string_view body = Trim(raw);

    if (body.empty()) {
        line.kind = ScriptLineKind::Empty;
    } else if (body.front() == ';') {
        line.kind = ScriptLineKind::Comment;
        line.body_ = Trim(body.substr(1));
    } else if (body.front() == '#') {
        line.kind = ScriptLineKind::Label;
        const std::string_view label = Trim(body.substr(1));
        line.head_ = label;
        if (label.empty()) {
            fail(lineNumber, "a label needs a name after '#'");
        } else if (std::find_if_not(label.begin(), label.end(), IsIdentifierChar) != label.end()) {
            labels.AddLabel(label);
            fail(lineNumber, "label '" + std::string(label) + "' may hold only letters, digits and '_'");
        } else if (!labels.AddLabel(label)) {
            fail(lineNumber, "label '" + std::string(label) + "' is defined twice");
        }
    } else if (body.front() == '@') {
        line.kind = ScriptLineKind::Command;
        line.body_ = body.substr(1);
        std::size_t i = 1;
        while (i < body.size() && IsNameChar(body[i])) ++i;
        line.head_ = body.substr(1, i - 1);
        if (i == 1) fail(lineNumber, "a command needs a name right after '@'");
        auto& parameters = line.parameters_;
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
                    parameter.value = line.Keep(std::move(value));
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
                if (parameter.name.empty() && parameters.empty()) {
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
            if (std::any_of(parameters.begin(), parameters.end(),
                            [&](const ScriptParameter& p) { return p.name == parameter.name; })) {
                fail(lineNumber, parameter.name.empty()
                                     ? std::string("a command takes one nameless value only")
                                     : "parameter '" + std::string(parameter.name) + "' is given twice");
                break;
            }
            parameters.push_back(parameter);
        }
    } else {
        line.kind = ScriptLineKind::Print;
        std::string_view printed = body;
        std::size_t k = 0;
        while (k < printed.size() && IsNameChar(printed[k])) ++k;
        if (k > 0 && k < printed.size() && printed[k] == ':' &&
            (k + 1 == printed.size() || IsSeparator(printed[k + 1]))) {
            line.head_ = printed.substr(0, k);
            printed = Trim(printed.substr(k + 1));
        }
        const auto explicitId = TakeExplicitId(printed);
        line.body_ = printed.find('\\') == std::string_view::npos ? printed : line.Keep(UnescapeText(printed));
        line.explicitTextId_ = explicitId.has_value();
        line.textId_ = explicitId ? *explicitId : idSeed;
    }
    return errors.size() == problemsBefore;
}

ScriptParseResult ScriptParser::Parse(std::string scriptName, std::string source) {
    ScriptParseResult result;
    Script& script = result.script;
    script.name_ = scriptName;
    script.textIdSeed_ = TextIdSeed(scriptName);
    auto& kept = script.source_ = std::make_unique<const std::string>(std::move(source));
    const std::string_view text = *kept;

    // Counted first, so the one record a line has is never moved by the array growing.
    script.lineStarts_.reserve(CountLineBreaks(text) + 1);

    // Every line is read in full once, for its problems, into one record used again and again.
    struct Keeper {
        Script& script;
        std::string_view text;
        ScriptLine line;

        ScriptLine& Begin(std::string_view raw) {
            script.lineStarts_.push_back(static_cast<std::uint32_t>(raw.data() - text.data()));
            script.lastLineEnd_ = static_cast<std::uint32_t>(raw.data() + raw.size() - text.data());
            line.Reset();
            return line;
        }
        // The first line of a label wins, should it be written twice.
        bool AddLabel(std::string_view label) {
            return script.labelIndex_.try_emplace(label, static_cast<std::uint32_t>(script.lineStarts_.size() - 1))
                .second;
        }
        void End(const ScriptLine&, bool) {}
    } keeper{script, text, {}};
    int lineNumber = 0;
    ReadLines(scriptName, text, lineNumber, keeper, result.errors);
    return result;
}

void ScriptParser::ReadLine(const Script& script, std::size_t index, ScriptLine& line) {
    // The script's problems were found when it was parsed: a second reading only says them again.
    struct AnyLabel {
        bool AddLabel(std::string_view) { return true; }
    } labels;
    std::vector<ScriptDiagnostic> problems;
    line.Reset();
    (void)ReadOne(script.name_, script.Written(index), static_cast<int>(index) + 1, script.textIdSeed_, line, labels,
                  problems);
}

// Shows each line to a visitor and forgets it.
struct ScriptParser::LineShower {
    const LineVisitor& visit;
    ScriptLine line;
    // Owned: read in pieces, the text a label came from is gone once its piece is read.
    std::unordered_set<std::string> labels;

    ScriptLine& Begin(std::string_view) {
        line.Reset();
        return line;
    }
    bool AddLabel(std::string_view label) { return labels.emplace(label).second; }
    void End(const ScriptLine& of, bool parsed) { visit(of, parsed); }
};

Expected<std::vector<ScriptDiagnostic>> ScriptParser::ForEachLine(const std::string& scriptName,
                                                                  const PieceReader& read, const LineVisitor& visit,
                                                                  std::size_t pieceSize) {
    LineShower shower{visit, {}, {}};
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
    LineShower shower{visit, {}, {}};
    std::vector<ScriptDiagnostic> errors;
    int lineNumber = 0;
    ReadLines(scriptName, text, lineNumber, shower, errors);
    return errors;
}

}  // namespace engine
