#pragma once
// `veyra tools NAME [options]`: the authoring tools, run on a content folder without starting the
// game. Every path is relative to the content folder unless it is absolute. A tool that meets bad
// input says what is wrong and writes nothing.
//
//   veyra tools add-preview-texts   the settings preview's sample-text providers in a scene file
//   veyra tools charset             the character set a font for the game's texts must contain
//   veyra tools merge-texts         every .txt file below some folders, concatenated into one file
//
// Exit status: 0 done, 1 the tool failed (nothing written), 2 bad arguments.

#include <cstdio>
#include <string>
#include <vector>

namespace veyra::frontend {

// `args` are the words after "tools". The tools' log lines go to `out` (errors and warnings to
// `err`).
int RunTools(const std::vector<std::string>& args, std::FILE* out = stdout, std::FILE* err = stderr);
[[nodiscard]] std::string ToolsUsageText();

}  // namespace veyra::frontend
