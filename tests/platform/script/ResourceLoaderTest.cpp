/*
 * Lays out a small content folder in a temporary directory for each test and checks how a loader
 * turns resource paths into files: which paths it refuses, which copy it picks for a locale, what
 * it lists, and how long it keeps bytes and folder listings. Refusals are read from the message of
 * the result that Resolve returns, while LoadBytes answers a failure with a null pointer and a log
 * line. The fixture's loader is a member and so exists before the constructor body writes the
 * folder; the tests about listings make loaders of their own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/core/Log.h"
#include "platform/script/ResourceLoader.h"
#include "support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class ResourceLoaderTest : public ::testing::Test {
protected:
    ResourceLoaderTest() {
        Write("content/images/CG/Forest.png", "forest");
        Write("content/images/CG/Lake.png", "lake");
        Write("content/images/UI/Title.png", "title");
        Write("content/images/Localization/ja/UI/Title.png", "title-ja");
        // This file lies beside the content folder, not in it, so a path or link that reaches it
        // has left the content.
        Write("secret.png", "outside");
    }
    void Write(const std::string& relative, const std::string& text) {
        const fs::path file = dir / relative;
        // A stream does not create folders, so the parents must exist first. The unnamed stream
        // closes at the end of its statement, so the file is complete when Write returns.
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    static std::string Text(const std::shared_ptr<const std::vector<std::uint8_t>>& bytes) {
        // A failed load becomes a text that no test file holds, so it shows as a mismatch instead
        // of a null dereference.
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<null>");
    }
    // Declared before the loader, whose initializer reads this path.
    testing::TempDir dir;
    ResourceLoader images{(dir / "content").string(), "images", {".png"}};
};

TEST_F(ResourceLoaderTest, PathsThatLeaveTheContentAreRefused) {
    // The climbing paths are aimed at a file that does exist: from content/images, "../../secret"
    // with .png added is the secret.png beside the content folder. Their refusal therefore cannot
    // come from the file being missing.
    const std::pair<const char*, const char*> cases[] = {
        {"/etc/passwd", "is absolute"},
        {"../../secret", "leaves the content folder"},
        {"CG/../../../secret", "leaves the content folder"},
        {"C:/Windows/win", "is absolute"},
        {"CG\\Forest", "separate folders with '/'"},
        {"", "is empty"},
    };
    for (const auto& [path, reason] : cases) {
        const auto file = images.Resolve(path);
        ASSERT_FALSE(file) << path;
        EXPECT_NE(file.message().find(reason), std::string::npos) << path << ": " << file.message();
    }
}

TEST_F(ResourceLoaderTest, ALinkOutOfTheContentIsRefused) {
    // The link's own path lies inside the content, so only following it shows where it leads.
    fs::create_symlink(dir / "secret.png", dir / "content/images/CG/Link.png");
    const auto file = images.Resolve("CG/Link");
    ASSERT_FALSE(file);
    EXPECT_NE(file.message().find("leads outside the content folder"), std::string::npos) << file.message();
}

TEST_F(ResourceLoaderTest, AFolderThatLinksOutOfTheContentIsRefusedToo) {
    Write("elsewhere/Intro.txt", "@stop");
    // Here the loader's root folder is itself the link, so everything below it is outside although
    // no resource path climbs.
    fs::create_directory_symlink(dir / "elsewhere", dir / "content/scripts");
    ResourceLoader scripts((dir / "content").string(), "scripts", {".txt"});
    const auto file = scripts.Resolve("Intro");
    ASSERT_FALSE(file);
    EXPECT_NE(file.message().find("leads outside the content folder"), std::string::npos) << file.message();
    EXPECT_EQ(scripts.LoadBytes("Intro"), nullptr);
    EXPECT_TRUE(scripts.Locate("").empty());
}

TEST_F(ResourceLoaderTest, LoadsAndSharesWhileHeldThenForgets) {
    auto first = images.LoadBytes("CG/Forest");
    auto second = images.LoadBytes("CG/Forest");
    EXPECT_EQ(Text(first), "forest");
    // The same address shows that the second load was given the first one's bytes, not a second
    // read of the file.
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(images.cachedCount(), 1u);
    first.reset();
    second.reset();
    // Once both holders let go the count is back to 0, so the cache does not keep the bytes alive
    // by itself.
    EXPECT_EQ(images.cachedCount(), 0u);
}

TEST_F(ResourceLoaderTest, MissingResourceIsLoggedNotThrown) {
    LogCapture log;
    EXPECT_EQ(images.LoadBytes("CG/Nothing"), nullptr);
    EXPECT_TRUE(log.Contains("Failed to load resource: resource 'CG/Nothing' not found"));
}

TEST_F(ResourceLoaderTest, LocalizedCopyWinsForItsLocale) {
    EXPECT_EQ(Text(images.LoadBytes("UI/Title")), "title");
    images.SetLocale("ja");
    EXPECT_EQ(Text(images.LoadBytes("UI/Title")), "title-ja");
    EXPECT_EQ(Text(images.LoadBytes("CG/Lake")), "lake") << "falls back to the source";
}

TEST_F(ResourceLoaderTest, LocateListsByPrefixWithoutLocalizedCopies) {
    // The Japanese Title.png lies below the same images folder, yet it must not appear as a
    // resource of its own. Names come back sorted and without their extension.
    EXPECT_EQ(images.Locate("CG/"), (std::vector<std::string>{"CG/Forest", "CG/Lake"}));
    EXPECT_EQ(images.Locate(""), (std::vector<std::string>{"CG/Forest", "CG/Lake", "UI/Title"}));
    EXPECT_TRUE(images.Locate("Movie/").empty());
}

// Found through the folder listings, every answer (path or message) is the one found on disk: plain
// files, missing ones, localized copies, odd forms and links that stay in or lead out.
TEST_F(ResourceLoaderTest, ListedFoldersGiveTheSameAnswersAsTheDisk) {
    // Shares its file name with CG/Forest, so a lookup that ignored the folder would give the
    // wrong answer.
    Write("content/images/CG/Deep/Forest.png", "deep");
    // This is the resource "Named.png": one extension is added to the name asked for.
    Write("content/images/Named.png.png", "double");
    // A folder that carries a resource's file name must not pass for the file.
    fs::create_directories(dir / "content/images/Folder.png");
    fs::create_symlink(dir / "secret.png", dir / "content/images/CG/Out.png");
    fs::create_symlink(dir / "content/images/CG/Lake.png", dir / "content/images/CG/In.png");
    fs::create_directory_symlink(dir / "content/images/CG", dir / "content/images/Linked");
    const char* paths[] = {
        "CG/Forest", "CG/Deep/Forest", "CG/Nothing", "Nothing/At/All", "UI/Title",    "CG/Out", "CG/In", "Linked/Lake",
        "Folder",    "Named.png",      "CG/./Lake",  "CG//Lake",       "CG/Forest/x", "CG",     "/abs",  "../up"};
    for (const char* locale : {"", "ja", "fr"}) {
        // The disk's answers are gathered before this round's listing scope begins; the scope of
        // the round before ended with its loop body.
        std::vector<std::string> onDisk;
        ResourceLoader plain((dir / "content").string(), "images", {".png"});
        plain.SetLocale(locale);
        for (const char* path : paths) {
            const auto file = plain.Resolve(path);
            // Path and message go into one string, so the comparison below covers the wording of a
            // refusal as well as the file found.
            onDisk.push_back(file ? file->string() : "error: " + file.message());
        }
        const ResourceLoader::ListingScope listings;
        ResourceLoader listed((dir / "content").string(), "images", {".png"});
        listed.SetLocale(locale);
        for (std::size_t i = 0; i < std::size(paths); ++i) {
            const auto file = listed.Resolve(paths[i]);
            EXPECT_EQ(file ? file->string() : "error: " + file.message(), onDisk[i])
                << paths[i] << " in '" << locale << "'";
        }
    }
}

TEST_F(ResourceLoaderTest, ListingsLastAsLongAsTheirScope) {
    // The fixture's loader was made before its folder existed, and so always asks the disk.
    ResourceLoader fresh((dir / "content").string(), "images", {".png"});
    // Held in an optional so that the test can end this scope by hand, before the function
    // returns.
    std::optional<ResourceLoader::ListingScope> outer(std::in_place);
    // This miss makes the loader list the folder before the file is written, which is what the
    // next checks depend on.
    EXPECT_FALSE(fresh.Exists("CG/Later"));
    Write("content/images/CG/Later.png", "later");
    {
        const ResourceLoader::ListingScope inner;
        EXPECT_FALSE(fresh.Exists("CG/Later")) << "a folder is listed once while a scope lives";
    }
    EXPECT_FALSE(fresh.Exists("CG/Later")) << "the outer scope still lives";
    outer.reset();
    EXPECT_TRUE(fresh.Exists("CG/Later")) << "seen again once every scope has ended";
    const ResourceLoader::ListingScope again;
    EXPECT_TRUE(fresh.Exists("CG/Later")) << "listed afresh";
}

}  // namespace
}  // namespace engine
