/*
 * Runs the veyra command-line tools inside the test process and checks their exit status, their
 * messages and the files they leave. A test passes its arguments to Tools, which lets RunTools
 * write to two temporary files and reads both back as strings. The fixture supplies a small
 * content folder to work on. The expected statuses are 0 for success or help, 1 for a content file
 * that cannot be used and 2 for arguments that are refused. Where input or a path is refused, the
 * tests also look at the disk, because a status alone does not show that nothing was written.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/common/CommandLine.h"
#include "frontend/common/ToolsCommand.h"
#include "platform/core/FileIO.h"
#include "support/TempDir.h"

namespace veyra::frontend {
namespace {

namespace fs = std::filesystem;

// Runs a tool with its output caught.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Takes over f and closes it, so the caller must not use it again. The rewind is needed because
// writing left the position at the end, where a read would find nothing.
std::string Drain(std::FILE* f) {
    std::rewind(f);
    std::string text;
    char buffer[4096];
    // Appending by count keeps zero bytes and a short last block right: 5000 bytes arrive as 4096,
    // then 904, then 0 ends the loop.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::fclose(f);
    return text;
}

// args starts with the tool's name, without the word "tools" that the full command line has before
// it.
ToolRun Tools(const std::vector<std::string>& args) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ToolRun run;
    run.status = RunTools(args, out, err);
    run.out = Drain(out);
    run.err = Drain(err);
    return run;
}

class ToolsCommandTest : public ::testing::Test {
protected:
    // The checks here are EXPECT because gtest's ASSERT macros return from the function, which a
    // constructor does not allow.
    ToolsCommandTest() {
        fs::create_directories(content / "scenes" / "Panels");
        fs::create_directories(content / "text");
        EXPECT_TRUE(engine::FileIO::WriteAtomic(content / "text" / "a.txt", std::string("x\n")));
    }
    std::string Content() const { return content.path().string(); }
    engine::testing::TempDir content;
};

TEST_F(ToolsCommandTest, TheCommandLineHandsEverythingAfterToolsToTheTools) {
    const auto parsed = ParseCommandLine({"tools", "charset", "--out", "x.txt", "--help"});
    EXPECT_TRUE(parsed.error.empty());
    EXPECT_EQ(parsed.options.command, "tools");
    // The --help stands after the tool's name, so it must reach the tool; if the outer parser took
    // it, no tool could explain itself.
    EXPECT_FALSE(parsed.options.help);
    EXPECT_EQ(parsed.options.toolArgs, (std::vector<std::string>{"charset", "--out", "x.txt", "--help"}));
}

TEST_F(ToolsCommandTest, BadArgumentsAreStatusTwoWithOneClearLine) {
    struct Case {
        std::vector<std::string> args;
        // Only a part of the expected error line; it also names the failing case in the test's
        // output.
        const char* message;
    };
    const std::string c = Content();
    for (const Case& k : {
             Case{{}, "usage: veyra tools NAME"},
             Case{{"fonts"}, "unknown tool 'fonts'"},
             Case{{"charset", "--target", "x"}, "unknown option '--target'"},
             Case{{"merge-texts", "--content", c, "--source"}, "--source needs a value"},
             Case{{"add-preview-texts", "--content", c, "--character-count", "many"}, "--character-count must be"},
             Case{{"charset", "--content", c + "/nowhere"}, "does not exist"},
         }) {
        const ToolRun run = Tools(k.args);
        EXPECT_EQ(run.status, 2) << k.message;
        EXPECT_NE(run.err.find(k.message), std::string::npos) << run.err;
    }
}

TEST_F(ToolsCommandTest, EachToolExplainsItselfWithHelp) {
    for (const char* tool : {"add-preview-texts", "charset", "merge-texts"}) {
        // Help that was asked for goes to stdout with status 0, while the usage line for a missing
        // tool name goes to stderr with status 2.
        const ToolRun run = Tools({tool, "--help"});
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.out.starts_with(std::string("usage: veyra tools ") + tool)) << run.out;
    }
}

TEST_F(ToolsCommandTest, PathsAreRelativeToTheContentFolderAndBadInputWritesNothing) {
    const ToolRun merged =
        Tools({"merge-texts", "--content", Content(), "--source", "text", "--target", "out/all.txt"});
    EXPECT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(engine::FileIO::Read(content / "out" / "all.txt").value_or(""), "x\n\n--- End of a.txt ---\n\n");

    const ToolRun chars = Tools({"charset", "--content", Content(), "--out", "Fonts/set.txt"});
    EXPECT_EQ(chars.status, 0) << chars.err;
    EXPECT_TRUE(fs::exists(content / "Fonts" / "set.txt"));

    // A scene that is not JSON, or has no holder by that name: status 1, the file as it was.
    const fs::path scene = content / "scenes" / "Panels" / "PreviewTexts.json";
    for (const std::string& text : {std::string("{ not json"), std::string(R"({"objects": [{"name": "Other"}]})")}) {
        ASSERT_TRUE(engine::FileIO::WriteAtomic(scene, text));
        const ToolRun run = Tools({"add-preview-texts", "--content", Content(), "--object", "PreviewTexts"});
        EXPECT_EQ(run.status, 1) << text;
        EXPECT_NE(run.err.find("scenes/Panels/PreviewTexts.json: "), std::string::npos) << run.err;
        // Compared byte for byte, so rewriting the same data in another layout would fail too.
        EXPECT_EQ(engine::FileIO::Read(scene).value_or(""), text);
    }
}

TEST_F(ToolsCommandTest, ABrokenOrDeeplyNestedJsonFileIsNamedWithItsReason) {
    const std::string c = Content();
    // Both texts follow JSON's grammar and fail on limits: 100000 nested arrays against 512
    // levels, and 1e999 against the largest double, about 1.8e308.
    for (const auto& [text, reason] :
         {std::pair<std::string, std::string>{std::string(100000, '[') + std::string(100000, ']'),
                                              "not valid JSON: nested more than 512 levels deep"},
          {R"({"a": 1e999})", "not valid JSON: number overflow parsing '1e999'"}}) {
        ASSERT_TRUE(engine::FileIO::WriteAtomic(content / "scenes" / "Deep.json", text));
        // Charset is not told about Deep.json and must find it among the scenes itself; the
        // preview tool is given it by --scene.
        const ToolRun chars = Tools({"charset", "--content", c, "--out", "set.txt"});
        EXPECT_EQ(chars.status, 1);
        EXPECT_NE(chars.err.find("scenes/Deep.json: " + reason), std::string::npos) << chars.err;
        const ToolRun preview = Tools({"add-preview-texts", "--content", c, "--scene", "scenes/Deep.json"});
        EXPECT_EQ(preview.status, 1);
        EXPECT_NE(preview.err.find("scenes/Deep.json: " + reason), std::string::npos) << preview.err;
    }
}

TEST_F(ToolsCommandTest, OutputsNeverReplaceTheGamesFilesOrWhatIsNotAFile) {
    ASSERT_TRUE(engine::FileIO::WriteAtomic(content / "game.json", std::string("{}")));
    const std::string c = Content();
    struct Case {
        std::vector<std::string> args;
        // A std::string because the first case builds its message from the temporary folder's
        // path.
        std::string message;
    };
    for (const Case& k : {
             Case{{"charset", "--content", c, "--out", "game.json"},
                  "--out: '" + c + "/game.json' is one of the game's content files"},
             Case{{"charset", "--content", c, "--out", "/dev/null"}, "--out: '/dev/null' is a device"},
             Case{{"charset", "--content", c, "--out", "scenes"}, "is a folder"},
             Case{{"merge-texts", "--content", c, "--source", "text", "--target", "text/a.txt"},
                  "one of the game's content files"},
             Case{{"merge-texts", "--content", c, "--source", "text", "--target",
                   (content / ".." / "nowhere-made" / "m.txt").string()},
                  "does not exist"},
         }) {
        const ToolRun run = Tools(k.args);
        EXPECT_EQ(run.status, 2) << k.message;
        EXPECT_NE(run.err.find(k.message), std::string::npos) << run.err;
    }
    EXPECT_EQ(engine::FileIO::Read(content / "game.json"), "{}");
    EXPECT_EQ(engine::FileIO::Read(content / "text" / "a.txt"), "x\n");
    // This folder would lie beside the content folder, and there a missing parent is refused
    // instead of created.
    EXPECT_FALSE(fs::exists(content.path().parent_path() / "nowhere-made"));
}

}  // namespace
}  // namespace veyra::frontend
