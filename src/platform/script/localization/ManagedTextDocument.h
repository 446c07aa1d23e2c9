#pragma once
// One managed-text file as a writer keeps it: "content/text/<locale>/<Category>.txt", or a script's
// translations in "content/text/<locale>/Scripts/<ScriptName>.txt". The format, one record a line:
//
//   ; a comment (only at the start of a line)
//   Title: The Last Lantern
//   G_END1_PlayerText1: First line\nSecond line
//   ~c65b3e09: Press it again!
//
// The key is everything before the first ':' (no blanks inside); the value is the rest of the line
// with the blanks around it trimmed. In values "\n" is a line break, "\t" a tab and "\\" a
// backslash; any other backslash is kept as written. Blank lines are ignored; UTF-8, with or
// without a byte-order mark, LF or CR LF line ends.
//
// Parsing never fails as a whole: a line that is not a record is reported (file and line) and
// skipped, and the rest of the file still loads. A key written twice is reported and the later
// value wins, as a writer who appends a correction would expect.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct ManagedTextRecord {
    std::string key;
    std::string value;
    friend bool operator==(const ManagedTextRecord&, const ManagedTextRecord&) = default;
};

struct ManagedTextDiagnostic {
    std::string file;  // as given to Parse, e.g. "text/en/UI.txt"
    int line = 0;      // 1-based
    std::string message;
    // "file:line: message"
    [[nodiscard]] std::string ToString() const;
};

class ManagedTextDocument {
public:
    [[nodiscard]] static ManagedTextDocument Parse(std::string_view text, std::string fileName);
    // The inverse of the value escapes, for tools that write these files.
    [[nodiscard]] static std::string EscapeValue(std::string_view value);

    // In the order the keys first appear in the file.
    [[nodiscard]] const std::vector<ManagedTextRecord>& records() const { return records_; }
    [[nodiscard]] const std::string* Find(std::string_view key) const;
    // Lines that are not records; each one was skipped.
    [[nodiscard]] const std::vector<ManagedTextDiagnostic>& errors() const { return errors_; }
    // Duplicate keys: the file loaded, but a writer should look.
    [[nodiscard]] const std::vector<ManagedTextDiagnostic>& warnings() const { return warnings_; }

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };

    std::vector<ManagedTextRecord> records_;
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> index_;
    std::vector<int> lineOf_;  // source line of each record's latest value
    std::vector<ManagedTextDiagnostic> errors_;
    std::vector<ManagedTextDiagnostic> warnings_;
};

}  // namespace engine
