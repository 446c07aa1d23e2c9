/*
 * Turns the text of an input script into steps, line by line, and collects a message for each line
 * that cannot be read. Parse cuts out a line, Tokenize splits it into words and quoted texts, and
 * ParseLine looks up the command in kCommands and reads its arguments through LineParser. A bad
 * line does not stop the ones after it, so a result can hold steps and errors together, and a
 * caller has to look at the errors before playing the steps.
 */
#include "frontend/headless/InputScript.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "platform/core/Expected.h"

namespace veyra::frontend {

namespace {

// The text is stored without its quotes and with escapes resolved, so the flag is all that tells
// "Up" in quotes from a bare Up. LineParser refuses the first as a key and demands quotes for log
// texts.
struct Token {
    std::string text;
    bool quoted = false;
};

// Read in both directions: ParseLine goes from name to kind, InputStepName from kind to name.
// Names must match exactly, so "Wait" is unknown. The size is written out and has to grow with a
// new entry.
constexpr std::array<std::pair<std::string_view, InputStepKind>, 18> kCommands{{
    {"wait", InputStepKind::Wait},
    {"frames", InputStepKind::Frames},
    {"until", InputStepKind::Until},
    {"expect", InputStepKind::Expect},
    {"click", InputStepKind::Click},
    {"choose", InputStepKind::Choose},
    {"key", InputStepKind::Key},
    {"pointer", InputStepKind::Pointer},
    {"down", InputStepKind::Down},
    {"up", InputStepKind::Up},
    {"tap", InputStepKind::Tap},
    {"drag", InputStepKind::Drag},
    {"back", InputStepKind::Back},
    {"quit", InputStepKind::Quit},
    {"screenshot", InputStepKind::Screenshot},
    {"hover", InputStepKind::Hover},
    {"resize", InputStepKind::Resize},
    {"display", InputStepKind::Display},
}};

// Splits a line into words and quoted texts; drops a trailing comment. `source` gets the line
// without the comment, trimmed.
engine::Expected<std::vector<Token>> Tokenize(std::string_view line, std::string& source) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    std::size_t end = 0;  // end of the last token, for `source`
    while (i < line.size()) {
        const char c = line[i];
        // The carriage return counts as a space, so files with Windows line ends read the same.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Inside quotes a # is ordinary text. Outside it ends a word even without a space before
        // it: `frames 3#x` has the one argument 3, so a name containing # needs quotes.
        if (c == '#') break;
        Token token;
        if (c == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char q = line[i++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    token.text += line[i++];
                    continue;
                }
                // A NUL would end the text wherever it is printed as a C string (error lines, logs).
                if (q == '\0') return engine::Fail("a quoted text holds a NUL byte (\\0); remove it");
                token.text += q;
            }
            if (!closed) return engine::Fail("the quoted text has no closing '\"'");
            // `"a"b` is refused, while a comment may follow the closing quote directly.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#')
                return engine::Fail("a quoted text must be followed by a space");
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') {
                if (line[i] == '\0') return engine::Fail("a word holds a NUL byte (\\0); remove it");
                if (line[i] == '"') return engine::Fail("a quote inside a word; put the whole text in quotes");
                token.text += line[i++];
            }
        }
        end = i;
        tokens.push_back(std::move(token));
    }
    // For `  wait 1  # pause` the text starts at 2 and the last token ends at 8, which gives "wait
    // 1". Lines without tokens give an empty source, and a line that fails above leaves it unset.
    const std::size_t begin = line.find_first_not_of(" \t");
    source =
        begin == std::string_view::npos || end <= begin ? std::string() : std::string(line.substr(begin, end - begin));
    return tokens;
}

// The whole word must be a number: "1.5s" leaves a rest and "+1" does not start as one for
// from_chars. It does accept "inf" and "nan", hence the check for a finite value.
std::optional<double> Number(const std::string& text) {
    double value = 0;
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), last, value);
    if (ec != std::errc() || ptr != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

// "3.0" is refused because the point is left over, and a number too large for the type comes back
// as an error. Negative numbers pass here; Whole sets the lower bound.
std::optional<long long> WholeNumber(const std::string& text) {
    long long value = 0;
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), last, value);
    if (ec != std::errc() || ptr != last) return std::nullopt;
    return value;
}

// Beyond these a step could not run as written: the frame counter and the simulated clock work in
// whole frames, and a conversion of a larger number would be out of range.
constexpr double kMaxSeconds = 1'000'000;  // about eleven and a half days
constexpr long long kMaxWhole = 100'000'000;

// Reads a command's arguments. The first problem is kept (a later read gives a stand-in value and
// is not checked), and the line's parse returns it: the same first message a line always had.
class LineParser {
public:
    LineParser(std::string_view name, std::vector<Token> args) : name_(name), args_(std::move(args)) {}

    // False (with the problem kept) when the count is wrong: no argument may be read then.
    [[nodiscard]] bool Expect(std::size_t least, std::size_t most, std::string_view what) const {
        // The readers below index args_ without a check of their own, so this has to succeed
        // before any of them is called.
        if (args_.size() >= least && args_.size() <= most) return true;
        Fail(std::string(name_) + " takes " + std::string(what) + ", got " + Count(args_.size()));
        return false;
    }

    [[nodiscard]] bool failed() const { return !problem_.empty(); }
    [[nodiscard]] engine::Error problem() const { return engine::Fail(problem_); }
    // Const, with problem_ mutable, so that the const readers can record a problem while they
    // return a value. An empty text would count as no problem.
    void Fail(std::string problem) const {
        if (problem_.empty()) problem_ = std::move(problem);
    }

    [[nodiscard]] std::size_t size() const { return args_.size(); }

    // A bare word: numbers and keys are never quoted.
    [[nodiscard]] const std::string& Word(std::size_t i, std::string_view what) const {
        // The text is returned even after a problem was noted; the reference stays valid as long
        // as the parser does.
        if (args_[i].quoted) Fail(std::string(name_) + ": " + std::string(what) + " is not a quoted text");
        return args_[i].text;
    }

    // allowZero separates the commands: `wait 0` is fine, but `until "x" 0` is refused.
    [[nodiscard]] double Seconds(std::size_t i, bool allowZero) const {
        const std::string& word = Word(i, "a number of seconds");
        const auto n = Number(word);
        if (!n || *n < 0 || (!allowZero && *n == 0)) {
            Fail(std::string(name_) + ": '" + word + "' is not a number of seconds" +
                 (allowZero ? " (0 or more)" : " above 0"));
            return 0;
        }
        if (*n > kMaxSeconds) {
            Fail(std::string(name_) + ": " + word + " seconds is more than the largest wait, " +
                 std::to_string(static_cast<long long>(kMaxSeconds)));
            return 0;
        }
        return *n;
    }

    [[nodiscard]] float Coordinate(std::size_t i, std::string_view what) const {
        const std::string& word = Word(i, what);
        const auto n = Number(word);
        // Negative values are allowed. Up to this bound a float still holds every whole number
        // exactly, so the cast below does not shift whole coordinates.
        if (!n || std::abs(*n) > 1e7) {
            Fail(std::string(name_) + ": '" + word + "' is not " + std::string(what));
            return 0;
        }
        return static_cast<float>(*n);
    }

    // On a problem it returns `least`, which is in range for the caller. The upper bound also
    // keeps the result within a 32-bit int, which the pixel sizes rely on.
    [[nodiscard]] long long Whole(std::size_t i, long long least, std::string_view what) const {
        const std::string& word = Word(i, what);
        const auto n = WholeNumber(word);
        if (!n || *n < least) {
            Fail(std::string(name_) + ": '" + word + "' is not " + std::string(what));
            return least;
        }
        if (*n > kMaxWhole) {
            Fail(std::string(name_) + ": " + word + " is more than the largest, " + std::to_string(kMaxWhole));
            return least;
        }
        return *n;
    }

    // The message shows the corrected line: `until Hello` is answered with until "Hello". An empty
    // text is refused because a search for it succeeds in every line.
    [[nodiscard]] std::string Text(std::size_t i) const {
        if (!args_[i].quoted)
            Fail(std::string(name_) + " needs its text in double quotes: " + std::string(name_) + " \"" +
                 args_[i].text + "\"");
        else if (args_[i].text.empty())
            Fail(std::string(name_) + ": the text is empty, so it would match any line");
        return args_[i].text;
    }

    // Quotes are optional here, as for Path, but a name with spaces needs them to stay one
    // argument.
    [[nodiscard]] std::string File(std::size_t i) const {
        if (args_[i].text.empty()) Fail(std::string(name_) + ": the file name is empty");
        return args_[i].text;
    }

    [[nodiscard]] std::string Path(std::size_t i) const {
        if (args_[i].text.empty()) Fail(std::string(name_) + ": the object path is empty");
        return args_[i].text;
    }

private:
    // Completes the message of Expect: a bare `wait` gives "wait takes a number of seconds, got
    // none".
    static std::string Count(std::size_t n) {
        return n == 0 ? "none" : std::to_string(n) + (n == 1 ? " argument" : " arguments");
    }

    // Only a view: the name passed to the constructor must outlive the parser, as the local in
    // ParseLine does.
    std::string_view name_;
    std::vector<Token> args_;
    mutable std::string problem_;
};

// Needs at least one token; Parse skips empty lines before calling it.
engine::Expected<InputStep> ParseLine(std::vector<Token> tokens) {
    if (tokens.front().quoted) return engine::Fail("a line starts with a command, not a quoted text");
    const std::string name = tokens.front().text;
    // With the command removed, argument 0 is the first word after it.
    tokens.erase(tokens.begin());
    const auto* found =
        std::find_if(kCommands.begin(), kCommands.end(), [&](const auto& c) { return c.first == name; });
    if (found == kCommands.end()) return engine::Fail("unknown command '" + name + "'");

    InputStep step;
    step.kind = found->second;
    const LineParser p(name, std::move(tokens));
    switch (step.kind) {
        case InputStepKind::Wait:
            if (!p.Expect(1, 1, "a number of seconds")) return p.problem();
            step.seconds = p.Seconds(0, true);
            break;
        case InputStepKind::Frames:
            if (!p.Expect(1, 1, "a number of frames")) return p.problem();
            step.count = p.Whole(0, 0, "a whole number of frames (0 or more)");
            break;
        case InputStepKind::Until:
            if (!p.Expect(1, 2, "a quoted text and an optional number of seconds")) return p.problem();
            step.text = p.Text(0);
            // The limit is never zero when given, and the default applies only when the argument
            // is left out.
            step.seconds = p.size() == 2 ? p.Seconds(1, false) : InputScript::kDefaultUntilLimit;
            break;
        case InputStepKind::Expect:
            if (!p.Expect(1, 1, "a quoted text")) return p.problem();
            step.text = p.Text(0);
            break;
        case InputStepKind::Click:
        case InputStepKind::Tap:
        case InputStepKind::Hover:
            if (!p.Expect(1, 1, "an object path")) return p.problem();
            step.path = p.Path(0);
            break;
        case InputStepKind::Choose:
            if (!p.Expect(1, 1, "a choice number")) return p.problem();
            step.count = p.Whole(0, 1, "a choice number (1 for the first)");
            break;
        case InputStepKind::Key: {
            if (!p.Expect(1, 1, "a key name")) return p.problem();
            const std::string& word = p.Word(0, "a key name");
            // Returns before the lookup, so a quoted key is reported as quoted and not as unknown.
            if (p.failed()) return p.problem();
            const auto key = engine::KeyCodeFromName(word);
            // The name for "no key" is refused too, since it would press nothing.
            if (!key || *key == engine::KeyCode::None)
                return engine::Fail("key: unknown key '" + word +
                                    "' (Up Down Left Right A-Z 0-9 Escape Space Return ...)");
            step.key = *key;
            break;
        }
        case InputStepKind::Pointer:
            if (!p.Expect(2, 2, "two screen coordinates")) return p.problem();
            step.x = p.Coordinate(0, "a screen coordinate");
            step.y = p.Coordinate(1, "a screen coordinate");
            break;
        case InputStepKind::Screenshot:
            if (!p.Expect(1, 1, "a PNG file name")) return p.problem();
            step.path = p.File(0);
            break;
        case InputStepKind::Drag:
            if (!p.Expect(4, 4, "an object path, two slider values and a number of seconds")) return p.problem();
            step.path = p.Path(0);
            step.from = p.Coordinate(1, "a slider value");
            step.to = p.Coordinate(2, "a slider value");
            // Zero is allowed: the driver then makes the whole move in one frame.
            step.seconds = p.Seconds(3, true);
            break;
        case InputStepKind::Resize:
        case InputStepKind::Display: {
            if (!p.Expect(2, 2, "a width and a height in pixels")) return p.problem();
            const auto pixels = [&](std::size_t i) {
                return static_cast<int>(p.Whole(i, 1, "a whole number of pixels (1 or more)"));
            };
            step.width = pixels(0);
            step.height = pixels(1);
            // Without this check, a bad width beside a height of 20000 would be reported as too
            // large a size instead of by its first problem.
            if (p.failed()) return p.problem();
            if (step.width > 16384 || step.height > 16384) return engine::Fail(name + ": at most 16384 pixels a side");
            break;
        }
        case InputStepKind::Down:
        case InputStepKind::Up:
        case InputStepKind::Back:
        case InputStepKind::Quit:
            if (!p.Expect(0, 0, "no arguments")) return p.problem();
            break;
    }
    // Readers carry on after a problem, so it is picked up here: `pointer a b` reads both
    // coordinates and reports only the one about a.
    if (p.failed()) return p.problem();
    return step;
}

}  // namespace

// The view points into the constant table, so it stays valid for the whole run.
std::string_view InputStepName(InputStepKind kind) {
    for (const auto& [name, k] : kCommands)
        if (k == kind) return name;
    return "?";
}

InputScriptParse InputScript::Parse(std::string_view text, const std::string& label) {
    InputScriptParse result;
    int lineNumber = 0;
    std::size_t start = 0;
    // Also runs when start equals the size, so an empty text or one ending in a line break gives a
    // last empty line, which adds neither a step nor an error.
    while (start <= text.size()) {
        std::size_t stop = text.find('\n', start);
        if (stop == std::string_view::npos) stop = text.size();
        const std::string_view line = text.substr(start, stop - start);
        // Blank and comment lines are counted too, so the numbers agree with an editor's.
        ++lineNumber;
        start = stop + 1;
        std::string source;
        // Has three outcomes: an error, an empty optional for a line with nothing to do, or a
        // step.
        auto step = [&]() -> engine::Expected<std::optional<InputStep>> {
            auto tokens = Tokenize(line, source);
            if (!tokens) return tokens.error();
            if (tokens->empty()) return std::optional<InputStep>();
            auto parsed = ParseLine(std::move(tokens).value());
            if (!parsed) return parsed.error();
            return std::optional<InputStep>(std::move(parsed).value());
        }();
        if (!step) {
            result.errors.push_back(label + ":" + std::to_string(lineNumber) + ": " + step.message());
        } else if (*step) {
            (*step)->line = lineNumber;
            (*step)->source = std::move(source);
            result.steps.push_back(std::move(**step));
        }
        if (stop == text.size()) break;
    }
    return result;
}

}  // namespace veyra::frontend
