/*
 * Parses managed-text files into records and escapes values for writing them back. Parse goes
 * through the text once, line by line, and sorts each line into a record, an error or a duplicate
 * that overwrites an earlier record. The records keep file order, while an index from key to
 * position serves both Find and the duplicate check.
 */
#include "platform/script/localization/ManagedTextDocument.h"

#include "platform/core/Text.h"

namespace engine {

namespace {

// Long lines are cut in messages so a stray binary file does not flood the log.
std::string Excerpt(std::string_view line) {
    constexpr std::size_t limit = 60;
    if (line.size() <= limit) return std::string(line);
    // The limit counts bytes. If a three-byte character fills bytes 58 to 60, the cut moves back
    // from 60 to 58 and drops the character whole.
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;  // keep UTF-8 whole
    return std::string(line.substr(0, cut)) + "…";
}

}  // namespace

std::string ManagedTextDiagnostic::ToString() const { return file + ":" + std::to_string(line) + ": " + message; }

ManagedTextDocument ManagedTextDocument::Parse(std::string_view text, std::string fileName) {
    ManagedTextDocument doc;
    // Left in place, the mark would become part of the first key.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        // Counted before any line is skipped, so blank lines and comments count and the numbers
        // match an editor's.
        ++lineNumber;
        if (line.empty() || line.front() == ';') continue;

        auto fail = [&](std::string message) { doc.errors_.push_back({fileName, lineNumber, std::move(message)}); };
        // Only the first colon separates: "Title: Act 1: Dawn" gives the value "Act 1: Dawn".
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            fail("expected 'key: value', found '" + Excerpt(line) + "'");
            continue;
        }
        const std::string_view key = Trim(line.substr(0, colon));
        if (key.empty()) {
            fail("the key before ':' is empty");
            continue;
        }
        if (key.find_first_of(" \t") != std::string_view::npos) {
            fail("the key '" + Excerpt(key) + "' contains a blank; keys are single words");
            continue;
        }
        // Trimmed before unescaping, so a line break or tab written as an escape at either end of
        // the value survives.
        std::string value = Unescape(Trim(line.substr(colon + 1)));
        if (const auto it = doc.index_.find(key); it != doc.index_.end()) {
            doc.warnings_.push_back({fileName, lineNumber,
                                     "the key '" + std::string(key) + "' was already given on line " +
                                         std::to_string(doc.lineOf_[it->second]) + "; this later value is used"});
            doc.records_[it->second].value = std::move(value);
            doc.lineOf_[it->second] = lineNumber;
            continue;
        }
        // The size before the push is the new record's position. records_ and lineOf_ must grow
        // together, since one index serves both.
        doc.index_.emplace(std::string(key), doc.records_.size());
        doc.records_.push_back({std::string(key), std::move(value)});
        doc.lineOf_.push_back(lineNumber);
    }
    return doc;
}

std::string ManagedTextDocument::EscapeValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            continue;
        else
            out += c;
    }
    return out;
}

const std::string* ManagedTextDocument::Find(std::string_view key) const {
    const auto it = index_.find(key);
    // Points into records_, so it is valid only while this document lives and is not assigned to.
    return it == index_.end() ? nullptr : &records_[it->second].value;
}

}  // namespace engine
