#include <gtest/gtest.h>

#include "platform/script/state/SaveCodec.h"

namespace engine {
namespace {

TEST(SaveCodecTest, Base64MatchesTheStandardAndRefusesOtherTexts) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\x00", 3), "//4A"},
    };
    for (const auto& [plain, encoded] : cases) {
        const std::vector<std::uint8_t> bytes(plain.begin(), plain.end());
        EXPECT_EQ(SaveCodec::Base64Encode(bytes), encoded);
        EXPECT_EQ(SaveCodec::Base64Decode(encoded), bytes) << encoded;
    }
    for (const char* bad : {"Zg=", "Zg=a", "Z===", "Zm9v!A==", "Zg==Zm8="}) EXPECT_FALSE(SaveCodec::Base64Decode(bad)) << bad;
}

TEST(SaveCodecTest, CompressionRoundTripsAndRefusesBrokenStreams) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += R"({"line":)" + std::to_string(i) + R"(,"text":"again and again"})";
    const std::string packed = SaveCodec::Compress(text);
    EXPECT_LT(packed.size() * 5, text.size());
    EXPECT_EQ(SaveCodec::Decompress(packed), text);
    EXPECT_EQ(SaveCodec::Decompress(SaveCodec::Compress("")), "");

    const std::pair<std::string, const char*> broken[] = {
        {packed.substr(0, packed.size() / 2), "truncated"},
        {packed + "trailing", "bytes after the stream"},
        {"{\"serviceStates\":{}}", "plain text"},
        {"", "nothing"},
    };
    for (const auto& [bytes, what] : broken) {
        std::string error;
        EXPECT_FALSE(SaveCodec::Decompress(bytes, &error)) << what;
        EXPECT_FALSE(error.empty()) << what;
    }
}

TEST(SaveCodecTest, TextOfStringsSurvivesBytesThatAreNotUtf8) {
    std::string out;
    SaveCodec::AppendString(out, "ok \xff end");
    EXPECT_TRUE(StateMap::Json::accept(out)) << out;
}

}  // namespace
}  // namespace engine
