// Managed text files (text/<locale>/*.txt): parsing never crashes, and a value written back with
// the escapes the tools use parses to the same value.

#include <cstdint>

#include "FuzzSupport.h"
#include "platform/script/localization/ManagedTextDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const auto document = engine::ManagedTextDocument::Parse(fuzz::Text(data, size), "text/en/Fuzz.txt");
    for (const auto& record : document.records()) {
        // Only what a writer could put back on one line: a plain key, a value without blanks or
        // carriage returns at its ends (the parser trims those).
        if (record.key.empty() || record.key.front() == ';' ||
            record.key.find_first_of(":\r\n\xEF") != std::string::npos)
            continue;
        const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
        if (!record.value.empty() && (blank(record.value.front()) || blank(record.value.back()))) continue;
        if (record.value.find('\r') != std::string::npos) continue;  // the writer drops carriage returns
        const std::string line = record.key + ": " + engine::ManagedTextDocument::EscapeValue(record.value) + "\n";
        const auto again = engine::ManagedTextDocument::Parse(line, "text/en/Again.txt");
        const std::string* value = again.Find(record.key);
        if (!value || *value != record.value) fuzz::Broken("a value did not survive its own escapes: " + record.key);
    }
    return 0;
}
