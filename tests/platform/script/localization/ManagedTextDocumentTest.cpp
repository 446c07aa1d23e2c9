/*
 * Pins down the managed text format: one "key: value" record a line, with comments, blank lines
 * and escapes. Parse never stops at a bad line; it collects records and errors side by side, and
 * EscapeValue has to be its exact inverse for values.
 */
#include <gtest/gtest.h>

#include "platform/script/localization/ManagedTextDocument.h"

namespace engine {
namespace {

TEST(ManagedTextDocumentTest, ReadsRecordsAsAWriterTypesThem) {
    // Mixes CRLF and LF endings after a byte order mark, as files from different editors do. A
    // line splits at its first colon, so C keeps the second one, and an unknown escape such as \q
    // keeps its backslash.
    const auto doc = ManagedTextDocument::Parse(
        "\xEF\xBB\xBF; comment\r\n"
        "\r\n"
        "   ; indented comment\n"
        "A: plain\n"
        "B:no blank after the colon\n"
        "C: a: colon inside; and a semicolon\n"
        "D:\n"
        "E: tab\\there, line\\nbreak, back\\\\slash, \\q kept\n"
        "~c65b3e09: 再按一次！\n"
        "F: last line without a line feed",
        "text/en/T.txt");
    const std::vector<ManagedTextRecord> expected{
        {"A", "plain"},
        {"B", "no blank after the colon"},
        {"C", "a: colon inside; and a semicolon"},
        {"D", ""},
        {"E", "tab\there, line\nbreak, back\\slash, \\q kept"},
        {"~c65b3e09", "再按一次！"},
        {"F", "last line without a line feed"},
    };
    EXPECT_EQ(doc.records(), expected);
    EXPECT_TRUE(doc.errors().empty());
    EXPECT_TRUE(doc.warnings().empty());
    ASSERT_NE(doc.Find("C"), nullptr);
    EXPECT_EQ(*doc.Find("C"), "a: colon inside; and a semicolon");
    EXPECT_EQ(doc.Find("a"), nullptr) << "keys are case-sensitive";
}

TEST(ManagedTextDocumentTest, EscapedValuesReadBackUnchanged) {
    // The second value holds a real backslash followed by an n. Unless escaping doubles the
    // backslash, it would read back as a line break.
    for (const std::string value : {"two\nlines", "back\\nslash", "tab\tand \\ alone", "中文\n第二行"}) {
        const auto doc = ManagedTextDocument::Parse("K: " + ManagedTextDocument::EscapeValue(value) + "\n", "x");
        ASSERT_NE(doc.Find("K"), nullptr) << value;
        EXPECT_EQ(*doc.Find("K"), value);
    }
}

TEST(ManagedTextDocumentTest, ErrorsNameFileAndLineAndCutLongLines) {
    // The 200 characters are quoted as the first 60 and an ellipsis. The bad line is skipped, and
    // the record before it is kept.
    const auto doc = ManagedTextDocument::Parse("ok: 1\n" + std::string(200, 'x') + "\n", "text/en/Long.txt");
    ASSERT_EQ(doc.errors().size(), 1u);
    EXPECT_EQ(doc.errors()[0].ToString(),
              "text/en/Long.txt:2: expected 'key: value', found '" + std::string(60, 'x') + "…'");
    EXPECT_EQ(doc.records().size(), 1u);
    // The length is explicit because the data begins with a zero byte, at which a plain C string
    // would end. The seventh byte is the literal's own terminator.
    const auto binary = ManagedTextDocument::Parse(std::string("\0\xff\xfe:\n\0", 7), "b");
    EXPECT_EQ(binary.records().size(), 1u) << "odd bytes are data, not a crash";
}

}  // namespace
}  // namespace engine
