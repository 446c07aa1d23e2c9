/*
 * Probes the demo movies for length and frame size, and checks that a damaged or absent file gives
 * an error result naming the path.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/media/MovieFile.h"
#include "support/TempDir.h"

namespace engine {
namespace {

std::filesystem::path DemoMovie(const char* name) {
    // Without the variable the path is relative to the working directory, so the tests must then
    // run from the source root.
    const char* source = std::getenv("VEYRA_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "content" / "movies" / name;
}

TEST(MovieFileTest, TheDemoMoviesTellTheirRealLengthAndFrameSize) {
    const struct {
        const char* file;
        double seconds;
    } cases[] = {{"ED.webm", 6}, {"FakeED.webm", 4}, {"VocalConcert_CN.webm", 5}, {"VocalConcert_JA.webm", 5}};
    for (const auto& c : cases) {
        const auto info = MovieFile::Probe(DemoMovie(c.file));
        ASSERT_TRUE(info) << info.message();
        // The margin lets 5.04 s pass for 5, but not 5.06 s.
        EXPECT_NEAR(info->seconds, c.seconds, 0.05) << c.file;
        EXPECT_EQ(info->width, 640) << c.file;
        EXPECT_EQ(info->height, 360) << c.file;
    }
}

TEST(MovieFileTest, WhatIsNoMovieIsAnErrorNamingTheFile) {
    const testing::TempDir dir;
    const auto garbage = dir.path() / "Broken.webm";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // Probe opens the file.
    std::ofstream(garbage) << "not a movie at all";
    for (const auto& file : {garbage, dir.path() / "Missing.webm"}) {
        const auto info = MovieFile::Probe(file);
        ASSERT_FALSE(info);
        EXPECT_NE(info.message().find(file.string()), std::string::npos) << info.message();
    }
}

}  // namespace
}  // namespace engine
