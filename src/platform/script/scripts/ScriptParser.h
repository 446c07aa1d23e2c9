#pragma once
// Reads the story script language, one statement a line:
//   # Label                 a label that Goto/Gosub can jump to
//   ; comment               ignored
//   Author: text            a printed line by a character (the author is one word: letters, digits, "_", "-", ".")
//   text                    a printed line without author (write "\:" for a colon right after the first word)
//   @command value name:value name:"quoted value" list:1,2
// Inside quotes, \" and \\ are escapes; outside quotes a value ends at the next blank, except the
// nameless value right after the alias, which runs on to the first `name:` word (or quoted value). In printed text
// "\n" is a line break and "\\" a backslash.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Expected.h"
#include "platform/script/scripts/Script.h"

namespace engine {

struct ScriptDiagnostic {
    std::string script;
    int line = 0;
    std::string message;
    // "script:line: message"
    [[nodiscard]] std::string ToString() const;
};

struct ScriptParseResult {
    Script script;
    std::vector<ScriptDiagnostic> errors;  // empty when the script parsed
    [[nodiscard]] bool ok() const { return errors.empty(); }
};

class ScriptParser {
public:
    // The script keeps `text`: its lines are views into it.
    [[nodiscard]] static ScriptParseResult Parse(std::string scriptName, std::string text);
    // Reads the script as Parse does but keeps nothing: `visit` sees each line in turn, and whether
    // it parsed without a problem (the line, and what it views, last until it returns). Returns the
    // problems, in Parse's order.
    using LineVisitor = std::function<void(const ScriptLine&, bool)>;
    [[nodiscard]] static std::vector<ScriptDiagnostic> ForEachLine(const std::string& scriptName, std::string_view text,
                                                                   const LineVisitor& visit);
    // The same, with the text read a piece at a time: `read` fills the front of the room it is given
    // and says how much it filled (0 at the end). Only a line at a time is held, not the whole text.
    // Fails with what `read` failed with.
    using PieceReader = std::function<Expected<std::size_t>(std::span<char>)>;
    [[nodiscard]] static Expected<std::vector<ScriptDiagnostic>> ForEachLine(const std::string& scriptName,
                                                                             const PieceReader& read,
                                                                             const LineVisitor& visit,
                                                                             std::size_t pieceSize = std::size_t{64}
                                                                                                     << 10);
    // The id a printed line's translation is keyed by: "~" + 8 lower-case hex digits of the 32-bit
    // FNV-1a hash of scriptName + "\n" + text. Stable across builds and platforms.
    [[nodiscard]] static std::string TextId(std::string_view scriptName, std::string_view text);
    [[nodiscard]] static std::string FormatTextId(std::uint32_t hash);
    // The hash goes on over more text: TextId's number is ContinueTextIdHash(TextIdSeed(scriptName), text).
    [[nodiscard]] static std::uint32_t TextIdSeed(std::string_view scriptName);
    [[nodiscard]] static std::uint32_t ContinueTextIdHash(std::uint32_t hash, std::string_view text);

private:
    friend class Script;
    struct LineShower;
    // Reads the lines of `text`, numbering them on from `lineNumber` (0 at the start of a script).
    template <typename Sink>
    static void ReadLines(const std::string& scriptName, std::string_view text, int& lineNumber, Sink& sink,
                          std::vector<ScriptDiagnostic>& errors);
    // Reads one line as written (without its line break) into an empty record; false when it has a
    // problem (added to `errors`). `labels` says whether a label is new.
    template <typename Labels>
    static bool ReadOne(const std::string& scriptName, std::string_view raw, int lineNumber, std::uint32_t idSeed,
                        ScriptLine& line, Labels& labels, std::vector<ScriptDiagnostic>& errors);
    // A parsed script's line, read again into `line`.
    static void ReadLine(const Script& script, std::size_t index, ScriptLine& line);
    // A line's kind and a command's statement, from the line as written, as ReadOne finds them.
    [[nodiscard]] static ScriptLineKind KindOf(std::string_view written);
    [[nodiscard]] static std::string_view StatementOf(std::string_view written);
};

}  // namespace engine
