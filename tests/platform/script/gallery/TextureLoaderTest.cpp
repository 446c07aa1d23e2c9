/*
 * Tests a loader that finds, loads and shares pictures below one folder of the content's images.
 * The tests write real PNG files into a temporary directory and then ask the loader to list, load
 * and release them. A loaded texture is kept for as long as some holder, identified by an address,
 * has not released it. A locale callback decides whether a localised copy is used in place of the
 * plain one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/FileIO.h"
#include "platform/script/resources/TextureLoader.h"
#include "platform/ui/Png.h"
#include "support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class TextureLoaderTest : public ::testing::Test {
protected:
    // Writes a 2 by 2 picture of a single colour, so reading any one pixel tells which file was
    // loaded. Parent folders are created first because the names may contain subfolders.
    void Picture(const std::string& relative, Color32 colour) {
        Texture2D t(2, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) t.SetPixel(x, y, ToColor(colour));
        const fs::path file = dir_.path() / "images" / (relative + ".png");
        fs::create_directories(file.parent_path());
        ASSERT_TRUE(FileIO::WriteAtomic(file, EncodeToPNG(t)));
    }
    std::string content() const { return dir_.path().string(); }

    testing::TempDir dir_;
    std::string locale_;
};

TEST_F(TextureLoaderTest, LocatesPicturesBelowItsFolderOnly) {
    Picture("Unlockables/CG/cg02_1", {1, 0, 0, 255});
    Picture("Unlockables/CG/cg01_1", {1, 0, 0, 255});
    Picture("Unlockables/CG/Sub/cg03_1", {1, 0, 0, 255});
    Picture("Unlockables/CGX/other", {1, 0, 0, 255});  // shares the prefix's letters, not its folder
    Picture("Localization/ja/Unlockables/CG/cg09_1", {1, 0, 0, 255});
    std::ofstream(dir_.path() / "images/Unlockables/CG/notes.txt") << "not a picture";
    TextureLoader loader(content(), "Unlockables/CG");
    // Names are relative to the loader's folder and have no extension. "Sub" sorts before "cg"
    // because capitals precede small letters in a byte-wise comparison. The localised file is not
    // listed, though its path contains the same folder names.
    EXPECT_EQ(loader.Locate(), (std::vector<std::string>{"Sub/cg03_1", "cg01_1", "cg02_1"}));
    EXPECT_EQ(loader.Locate("Sub"), (std::vector<std::string>{"Sub/cg03_1"}));
    EXPECT_TRUE(TextureLoader(content(), "Missing/Folder").Locate().empty());
    // A path that climbs out of the folder gives an empty list rather than files from elsewhere.
    EXPECT_TRUE(loader.Locate("../../..").empty());
}

TEST_F(TextureLoaderTest, HoldersKeepATextureLoadedAndTheLastReleaseUnloadsIt) {
    Picture("CG/a_1", {10, 20, 30, 255});
    TextureLoader loader(content(), "CG");
    // Only the addresses matter, as two distinct holders; the values are not used.
    int one = 0, two = 0;
    auto first = loader.Load("a_1", &one);
    ASSERT_TRUE(first.ok()) << first.message();
    auto second = loader.Load("a_1", &two);
    ASSERT_TRUE(second.ok());
    // Both holders get the same texture object, not two decoded copies.
    EXPECT_EQ(first.value(), second.value());
    EXPECT_EQ(ToColor32(first.value()->GetPixel(0, 0)), (Color32{10, 20, 30, 255}));
    EXPECT_EQ(loader.HolderCount("a_1"), 2u);
    loader.Release("a_1", &one);
    EXPECT_TRUE(loader.IsLoaded("a_1"));
    loader.Release("a_1", &one);  // a second release by the same holder changes nothing
    EXPECT_TRUE(loader.IsLoaded("a_1"));
    loader.Release("a_1", &two);
    EXPECT_FALSE(loader.IsLoaded("a_1"));
    EXPECT_EQ(loader.LoadedCount(), 0u);
}

TEST_F(TextureLoaderTest, FailuresNameThePictureAndHoldNothing) {
    fs::create_directories(dir_.path() / "images/CG");
    std::ofstream(dir_.path() / "images/CG/broken.png") << "not a png";
    TextureLoader loader(content(), "CG");
    int holder = 0;
    // Three ways to fail: a file that does not decode, one that does not exist and a path that
    // leaves the folder. Each has to report an error and leave nothing loaded.
    for (const std::string path : {"broken", "missing", "../../etc/passwd"}) {
        const auto result = loader.Load(path, &holder);
        ASSERT_FALSE(result.ok()) << path;
        EXPECT_NE(result.message().find("CG/"), std::string::npos) << result.message();
    }
    EXPECT_EQ(loader.LoadedCount(), 0u);
}

TEST_F(TextureLoaderTest, ALocalizedCopyWinsAndALanguageSwitchLoadsTheOtherOne) {
    Picture("CG/a_1", {1, 1, 1, 255});
    Picture("Localization/ja/CG/a_1", {2, 2, 2, 255});
    std::string locale = "ja";
    // Captures locale by reference, so a later change reaches the loader without building a new
    // one. The string is declared first and therefore outlives the loader.
    TextureLoader loader(content(), "CG", [&] { return locale; });
    int holder = 0;
    auto ja = loader.Load("a_1", &holder);
    ASSERT_TRUE(ja.ok());
    EXPECT_EQ(ToColor32(ja.value()->GetPixel(0, 0)).r, 2);
    locale = "en";
    EXPECT_EQ(loader.GetLoaded("a_1"), nullptr);  // the loaded copy is another language's
    auto en = loader.Load("a_1", &holder);
    ASSERT_TRUE(en.ok());
    // No "en" copy was written, so the plain picture with red 1 is used, where "ja" gave red 2.
    EXPECT_EQ(ToColor32(en.value()->GetPixel(0, 0)).r, 1);
    // The same holder has now loaded the path twice, once in each language, and still counts once.
    EXPECT_EQ(loader.HolderCount("a_1"), 1u);
}

}  // namespace
}  // namespace engine
