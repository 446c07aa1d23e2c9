#pragma once
// A story script as the parser leaves it: one statement per source line, values still as written.
// Commands type their parameters when the player (or the linter) creates them from these lines, so
// the parser never needs to know a command.
//
// A script holds its source text once and, per line, only where the line starts: a long script
// costs little more than its text. A line's record (a ScriptLine) is read from the text when it is
// asked for, and what it says is worked out then; the script was read whole once, when it was
// parsed, so reading a line again finds nothing new. A ScriptLine views the script's text (and owns
// the values whose escapes had to be resolved): it must not outlive its script, which may move.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// A parameter as written: `name:value`, `name:"quoted value"`, or the nameless value after the alias.
struct ScriptParameter {
    std::string_view name;   // empty for the nameless value
    std::string_view value;  // unquoted, escapes resolved
    bool quoted = false;
    int column = 0;  // 1-based, where the parameter starts
};

enum class ScriptLineKind : std::uint8_t { Empty, Comment, Label, Print, Command };

class ScriptLine {
public:
    ScriptLine() = default;
    // A command line made in code rather than read (the parameters' texts must outlive the line).
    [[nodiscard]] static ScriptLine MakeCommand(int lineNumber, std::string_view alias,
                                                std::span<const ScriptParameter> parameters);

    ScriptLineKind kind = ScriptLineKind::Empty;
    int lineNumber = 0;  // 1-based

    // Label: the label's name.
    [[nodiscard]] std::string_view label() const { return kind == ScriptLineKind::Label ? head_ : std::string_view(); }
    // Print: the author, empty for narration.
    [[nodiscard]] std::string_view author() const { return kind == ScriptLineKind::Print ? head_ : std::string_view(); }
    // Print: the printed text, escapes resolved; Comment: the comment.
    [[nodiscard]] std::string_view text() const { return kind == ScriptLineKind::Command ? std::string_view() : body_; }
    // Print: the stable id translations are keyed by ("~" and 8 hex digits). Worked out when asked
    // for: a story plays a few of its lines, and hashing every line would be most of reading it.
    [[nodiscard]] std::string textId() const;
    [[nodiscard]] std::uint32_t textIdNumber() const;
    // Command: the alias as written, and its parameters in the order written.
    [[nodiscard]] std::string_view command() const {
        return kind == ScriptLineKind::Command ? head_ : std::string_view();
    }
    [[nodiscard]] std::span<const ScriptParameter> parameters() const { return parameters_; }
    // Command: the whole statement after the '@' as written; the same statement means the same command.
    [[nodiscard]] std::string_view statement() const {
        return kind == ScriptLineKind::Command ? body_ : std::string_view();
    }

    [[nodiscard]] const ScriptParameter* Parameter(std::string_view name) const;
    [[nodiscard]] const ScriptParameter* NamelessParameter() const { return Parameter(""); }

private:
    friend class ScriptParser;
    // Empties the record for the next line read into it, keeping its room. Inline: a lint calls it
    // for every line.
    void Reset() {
        kind = ScriptLineKind::Empty;
        lineNumber = 0;
        explicitTextId_ = false;
        textId_ = 0;
        head_ = {};
        body_ = {};
        parameters_.clear();
        if (resolved_ && !resolved_->empty()) DropResolved();
    }
    void DropResolved();
    // Keeps a value whose escapes were resolved, where it stays put while any copy of the line lives.
    std::string_view Keep(std::string value);

    bool explicitTextId_ = false;
    std::uint32_t textId_ = 0;  // Print: the id given in the script, or the hash of the script's name to go on from
    std::string_view head_;     // the label, the author or the alias, by kind
    std::string_view body_;     // the text, the comment or the statement, by kind
    std::vector<ScriptParameter> parameters_;
    std::shared_ptr<std::deque<std::string>> resolved_;  // a deque never moves what it holds
};

class Script;

// The lines of a script, each read when asked for (so by value: there is no array of them to refer to).
class ScriptLines {
public:
    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = ScriptLine;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = ScriptLine;
        iterator() = default;
        iterator(const Script* script, std::size_t index) : script_(script), index_(index) {}
        [[nodiscard]] ScriptLine operator*() const;
        iterator& operator++() {
            ++index_;
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++index_;
            return before;
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a.index_ == b.index_; }

    private:
        const Script* script_ = nullptr;
        std::size_t index_ = 0;
    };

    explicit ScriptLines(const Script& script) : script_(&script) {}
    [[nodiscard]] std::size_t size() const;
    [[nodiscard]] bool empty() const { return size() == 0; }
    [[nodiscard]] ScriptLine operator[](std::size_t index) const;
    // Throws std::out_of_range past the last line.
    [[nodiscard]] ScriptLine at(std::size_t index) const;
    [[nodiscard]] ScriptLine front() const { return (*this)[0]; }
    [[nodiscard]] iterator begin() const { return {script_, 0}; }
    [[nodiscard]] iterator end() const { return {script_, size()}; }

private:
    const Script* script_;
};

class Script {
public:
    Script() = default;

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] ScriptLines lines() const { return ScriptLines(*this); }
    [[nodiscard]] std::size_t lineCount() const { return lineStarts_.size(); }

    // The line at `index` (0-based), read now. `into` is the way to read many lines: it reuses the
    // record's room.
    [[nodiscard]] ScriptLine Line(std::size_t index) const;
    void ReadLine(std::size_t index, ScriptLine& into) const;
    // What a full read would say of the line's kind and, for a command, its statement, from its
    // first characters alone.
    [[nodiscard]] ScriptLineKind KindAt(std::size_t index) const;
    [[nodiscard]] std::string_view StatementAt(std::size_t index) const;

    // Index of the line holding the label (the first, should it be written twice), or nullopt.
    // Constant time: the labels are indexed when the script is read.
    [[nodiscard]] std::optional<std::size_t> FindLabel(std::string_view label) const;
    [[nodiscard]] std::vector<std::string> Labels() const;

private:
    friend class ScriptParser;
    // The line as written, without its line break.
    [[nodiscard]] std::string_view Written(std::size_t index) const;

    std::string name_;
    // On the heap, so moving a script moves no text: a short text would otherwise move inside a
    // string's own buffer and leave every line read from it behind.
    std::unique_ptr<const std::string> source_;
    // Where each line starts in the source: the only record kept per line.
    std::vector<std::uint32_t> lineStarts_;
    std::uint32_t lastLineEnd_ = 0;
    std::uint32_t textIdSeed_ = 0;  // the hash of the script's name, which every text id goes on from
    std::unordered_map<std::string_view, std::uint32_t> labelIndex_;
};

}  // namespace engine
