#pragma once
// A story script as the parser leaves it: one statement per source line, values still as written.
// Commands type their parameters when the player (or the linter) creates them from these lines, so
// the parser never needs to know a command.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// A parameter as written: `name:value`, `name:"quoted value"`, or the nameless value after the alias.
struct ScriptParameter {
    std::string name;   // empty for the nameless value
    std::string value;  // unquoted, escapes resolved
    bool quoted = false;
    int column = 0;     // 1-based, where the parameter starts
};

enum class ScriptLineKind { Empty, Comment, Label, Print, Command };

struct ScriptLine {
    ScriptLineKind kind = ScriptLineKind::Empty;
    int lineNumber = 0;   // 1-based
    std::string label;    // Label
    std::string author;   // Print: may be empty
    std::string text;     // Print: the printed text; Comment: the comment
    std::string textId;   // Print: stable id translations are keyed by
    std::string command;  // Command: the alias as written
    std::vector<ScriptParameter> parameters;  // Command

    [[nodiscard]] const ScriptParameter* Parameter(const std::string& name) const;
    [[nodiscard]] const ScriptParameter* NamelessParameter() const { return Parameter(""); }
};

struct Script {
    std::string name;
    std::vector<ScriptLine> lines;

    // Index of the line holding the label (the first, should it be written twice), or nullopt.
    // Constant time once the labels are indexed; a script whose lines changed since is scanned.
    [[nodiscard]] std::optional<std::size_t> FindLabel(const std::string& label) const;
    [[nodiscard]] std::vector<std::string> Labels() const;

    // Indexes the labels for FindLabel; the parser does it once for every script it returns. Call it
    // again after changing the lines.
    void IndexLabels();

private:
    std::unordered_map<std::string, std::size_t> labelIndex_;
    std::size_t indexedLines_ = 0;
    bool indexed_ = false;
};

}  // namespace engine
