#pragma once
// A story script as the parser leaves it: one statement per source line, values still as written.
// Commands type their parameters when the player (or the linter) creates them from these lines, so
// the parser never needs to know a command.
//
// A script holds its source text once; its line records and parameters are views into that text
// (or, for the few values whose escapes had to be resolved, into storage the script also owns), so
// a long script costs little more than its text. The views stay valid while the script lives,
// moves included; a line copied out of a script must not outlive it.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/HugePages.h"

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
    // A command line made in code rather than read (the parameters must outlive the line).
    [[nodiscard]] static ScriptLine MakeCommand(int lineNumber, std::string_view alias,
                                                std::span<const ScriptParameter> parameters);

    ScriptLineKind kind = ScriptLineKind::Empty;

private:
    bool explicitTextId_ = false;  // declared here, beside kind, where it takes no room of its own

public:
    int lineNumber = 0;  // 1-based

    // Label: the label's name.
    [[nodiscard]] std::string_view label() const { return kind == ScriptLineKind::Label ? head() : std::string_view(); }
    // Print: the author, empty for narration.
    [[nodiscard]] std::string_view author() const {
        return kind == ScriptLineKind::Print ? head() : std::string_view();
    }
    // Print: the printed text, escapes resolved; Comment: the comment.
    [[nodiscard]] std::string_view text() const {
        return kind == ScriptLineKind::Command ? std::string_view() : body();
    }
    // Print: the stable id translations are keyed by ("~" and 8 hex digits). Worked out when asked
    // for: a story plays a few of its lines, and hashing every line would be most of reading it.
    [[nodiscard]] std::string textId() const;
    [[nodiscard]] std::uint32_t textIdNumber() const;
    // Command: the alias as written, and its parameters in the order written.
    [[nodiscard]] std::string_view command() const {
        return kind == ScriptLineKind::Command ? head() : std::string_view();
    }
    [[nodiscard]] std::span<const ScriptParameter> parameters() const { return {parameters_, parameterCount_}; }
    // Command: the whole statement after the '@' as written; the same statement means the same command.
    [[nodiscard]] std::string_view statement() const {
        return kind == ScriptLineKind::Command ? body() : std::string_view();
    }

    [[nodiscard]] const ScriptParameter* Parameter(std::string_view name) const;
    [[nodiscard]] const ScriptParameter* NamelessParameter() const { return Parameter(""); }

private:
    friend class ScriptParser;
    // Views kept as pointers and 32-bit sizes, side by side, so a record is 48 bytes: a long script
    // is mostly records.
    [[nodiscard]] std::string_view head() const { return {head_, headSize_}; }
    [[nodiscard]] std::string_view body() const { return {body_, bodySize_}; }
    void SetHead(std::string_view head) { head_ = head.data(), headSize_ = static_cast<std::uint32_t>(head.size()); }
    void SetBody(std::string_view body) { body_ = body.data(), bodySize_ = static_cast<std::uint32_t>(body.size()); }
    void SetParameters(std::span<const ScriptParameter> parameters) {
        parameters_ = parameters.data(), parameterCount_ = static_cast<std::uint32_t>(parameters.size());
    }

    std::uint32_t textId_ = 0;  // Print: the id given in the script, or the hash of the script's name to go on from
    std::uint32_t headSize_ = 0;
    std::uint32_t bodySize_ = 0;
    std::uint32_t parameterCount_ = 0;
    const char* head_ = nullptr;  // the label, the author or the alias, by kind
    const char* body_ = nullptr;  // the text, the comment or the statement, by kind
    const ScriptParameter* parameters_ = nullptr;
};

class Script {
public:
    Script() = default;

    // Big arrays, on huge pages of their own when big enough (see HugePages.h).
    using Lines = std::vector<ScriptLine, HugePageAllocator<ScriptLine>>;
    using Parameters = std::vector<ScriptParameter, HugePageAllocator<ScriptParameter>>;

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const Lines& lines() const { return lines_; }

    // Index of the line holding the label (the first, should it be written twice), or nullopt.
    // Constant time: the labels are indexed when the script is read.
    [[nodiscard]] std::optional<std::size_t> FindLabel(std::string_view label) const;
    [[nodiscard]] std::vector<std::string> Labels() const;

private:
    friend class ScriptParser;

    // What the views point into. On the heap, so moving a script moves no text: a short text would
    // otherwise move inside a string's own buffer and leave every view behind.
    struct Storage {
        std::string source;
        std::deque<std::string> resolved;  // values whose escapes were resolved; a deque never moves them
    };

    std::string name_;
    std::unique_ptr<Storage> storage_;
    Lines lines_;
    Parameters parameters_;
    std::unordered_map<std::string_view, std::uint32_t> labelIndex_;
};

}  // namespace engine
