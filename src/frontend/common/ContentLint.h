#pragma once
// `veyra lint`: every problem a writer can make in the content, found without running the game.
// The story scripts go through the script linter with every command the game knows registered; the
// scene files are built in a scratch world by the scene checker, and their labels held to managed
// texts in every language (text/ManagedTextLint.h). One line per problem:
// "Prologue:12: unknown command 'Gotoo'" for scripts, "scenes/Title.json: /objects/0/name: …" for
// scenes, "text/ja/UI.txt: Quit: no translation of 'Quit' (text/en/UI.txt)" for texts.

#include <string>
#include <vector>

namespace veyra::frontend {

struct LintReport {
    // 0 clean, 1 problems found, 2 the content folder is missing.
    int exitCode = 0;
    std::vector<std::string> problems;
    std::string error;        // why the content could not be checked at all (exit 2)
    std::size_t scripts = 0;  // how many were checked
    std::size_t scenes = 0;
};

// "no problems in 4 scripts and 9 scenes"
[[nodiscard]] std::string CleanLintSummary(const LintReport& report);

[[nodiscard]] LintReport LintContent(const std::string& contentPath);

}  // namespace veyra::frontend
