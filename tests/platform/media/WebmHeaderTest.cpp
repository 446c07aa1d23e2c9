// The browser build reads a movie's length and size from its WebM header; natively libavformat
// does. Both must agree exactly, or a movie would last a frame longer in one of them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/media/MovieFile.h"
#include "platform/media/WebmHeader.h"

namespace engine {
namespace {

std::vector<std::uint8_t> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::filesystem::path DemoMovie(const char* name) {
    const char* source = std::getenv("VEYRA_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "content" / "movies" / name;
}

TEST(WebmHeaderTest, AgreesWithLibavOnTheDemoMovies) {
    for (const char* name : {"ED.webm", "FakeED.webm", "VocalConcert_CN.webm", "VocalConcert_JA.webm"}) {
        const auto bytes = Bytes(DemoMovie(name));
        ASSERT_FALSE(bytes.empty()) << name;
        const auto header = ReadWebmHeader(bytes);
        ASSERT_TRUE(header) << name;
        const auto probed = MovieFile::Probe(DemoMovie(name));
        ASSERT_TRUE(probed) << probed.message();
        EXPECT_EQ(header->seconds, probed->seconds) << name;
        EXPECT_EQ(header->width, probed->width) << name;
        EXPECT_EQ(header->height, probed->height) << name;
    }
}

TEST(WebmHeaderTest, RefusesWhatIsNotAWholeHeader) {
    const auto movie = Bytes(DemoMovie("ED.webm"));
    ASSERT_GT(movie.size(), 64u);
    const std::vector<std::vector<std::uint8_t>> cases = {
        {},                                                       // nothing
        {'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'v', 'i', 'e'},  // another file
        {movie.begin(), movie.begin() + 40},                      // cut inside the header
        {0x1A, 0x45, 0xDF, 0xA3, 0xFF},                           // an EBML header of unknown size
    };
    for (const auto& bytes : cases) EXPECT_FALSE(ReadWebmHeader(bytes)) << bytes.size() << " bytes";
}

}  // namespace
}  // namespace engine
