/*
 * Exercises the layers between a record and its bytes on disk: Base64 for pictures, compression
 * for binary saves, and the hand-written JSON writer. Good input must round-trip or match the JSON
 * library's output, and damaged input must give a failed result. Strings that are not valid UTF-8
 * must still be written as valid JSON.
 */
#include <gtest/gtest.h>

#include "platform/script/state/SaveCodec.h"

namespace engine {
namespace {

TEST(SaveCodecTest, Base64MatchesTheStandardAndRefusesOtherTexts) {
    // The last case passes its length because a zero byte would end a plain literal. FF FE 00
    // splits into the six-bit values 63, 63, 56 and 0, which gives "//4A".
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\x00", 3), "//4A"},
    };
    for (const auto& [plain, encoded] : cases) {
        const std::vector<std::uint8_t> bytes(plain.begin(), plain.end());
        EXPECT_EQ(SaveCodec::Base64Encode(bytes), encoded);
        EXPECT_EQ(SaveCodec::Base64Decode(encoded), bytes) << encoded;
    }
    // In turn: a length that is not a multiple of four, data after padding, too much padding, a
    // character outside the alphabet, and padding before the end.
    for (const char* bad : {"Zg=", "Zg=a", "Z===", "Zm9v!A==", "Zg==Zm8="})
        EXPECT_FALSE(SaveCodec::Base64Decode(bad)) << bad;
}

TEST(SaveCodecTest, CompressionRoundTripsAndRefusesBrokenStreams) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += R"({"line":)" + std::to_string(i) + R"(,"text":"again and again"})";
    const std::string packed = SaveCodec::Compress(text);
    EXPECT_LT(packed.size() * 5, text.size());
    EXPECT_EQ(SaveCodec::Decompress(packed), text);
    // Empty text must pack into a stream that is not itself empty, since inflating zero bytes is
    // refused below.
    EXPECT_EQ(SaveCodec::Decompress(SaveCodec::Compress("")), "");

    const std::pair<std::string, const char*> broken[] = {
        {packed.substr(0, packed.size() / 2), "truncated"},
        {packed + "trailing", "bytes after the stream"},
        {"{\"serviceStates\":{}}", "plain text"},
        {"", "nothing"},
    };
    // The label only identifies a failing case; the message has to be present, but its wording is
    // left open.
    for (const auto& [bytes, what] : broken) {
        const auto inflated = SaveCodec::Decompress(bytes);
        ASSERT_FALSE(inflated) << what;
        EXPECT_FALSE(inflated.message().empty()) << what;
    }
}

TEST(SaveCodecTest, TextOfStringsSurvivesBytesThatAreNotUtf8) {
    std::string out;
    SaveCodec::AppendString(out, "ok \xff end");
    EXPECT_TRUE(StateMap::Json::accept(out)) << out;
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The hand-written writer must say exactly what the JSON library would, for every valid text.
TEST(SaveCodecWriterTest, WritesWhatTheLibraryWouldForValidText) {
    // Covers the places where a writer could drift from the library: a control character after a
    // long plain run, an unsigned number past the signed range, and a float whose widening to
    // double shows up in the digits.
    const SaveCodec::Json cases[] = {
        SaveCodec::Json::parse(R"({"a":1,"b":[true,false,null],"c":{"d":"e"},"f":-2.5,"g":1e300,"h":[]})"),
        SaveCodec::Json("quote \" backslash \\ slash / tab \t newline \n bell \x07 nul-free"),
        SaveCodec::Json("中文テキスト and emoji \xF0\x9F\x8E\xB5 and \xE2\x82\xAC"),
        SaveCodec::Json(std::string(5000, 'x') + "\x1F" + std::string(10, 'y')),
        SaveCodec::Json::object(),
        SaveCodec::Json(0.1f),
        SaveCodec::Json(std::uint64_t{18446744073709551615u}),
    };
    for (const auto& value : cases) {
        std::string ours;
        SaveCodec::AppendValue(ours, value);
        EXPECT_EQ(ours, value.dump(-1, ' ', false, SaveCodec::Json::error_handler_t::replace));
    }
}

TEST(SaveCodecWriterTest, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    // Each bad byte becomes its own U+FFFD, written EF BF BD, so the cut sequence E2 82 yields
    // two. The first literal is split because "\xFFb" would be read as one longer hex escape.
    const std::pair<std::string, std::string> cases[] = {
        {"a\xFF"
         "b",
         "\"a\xEF\xBF\xBD"
         "b\""},
        {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // overlong '/'
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // a surrogate
        {"end\xE2\x82", "\"end\xEF\xBF\xBD\xEF\xBF\xBD\""},            // cut short
    };
    for (const auto& [input, expected] : cases) {
        std::string out;
        SaveCodec::AppendString(out, input);
        EXPECT_EQ(out, expected);
        EXPECT_TRUE(SaveCodec::Parse(out).ok()) << "the result is valid JSON";
    }
}

}  // namespace
}  // namespace engine
