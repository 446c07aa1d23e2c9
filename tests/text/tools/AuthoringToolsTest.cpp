/*
 * Exercises three authoring tools without starting the engine: one adds and renames text samples
 * in a JSON object tree, one builds a character list from fixed ranges plus the content's own
 * texts, and one joins text files. The first changes a Json value in memory, so its steps build on
 * each other in one test; the other two work on files in temporary folders. Results are checked
 * through return values, written text and log messages, which is why a LogCapture exists before
 * the tool runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "support/TempDir.h"
#include "text/tools/AutoAddManagedText.h"
#include "text/tools/AutoChar.h"
#include "text/tools/TxtMerger.h"

namespace veyra {
namespace {

namespace fs = std::filesystem;
using Json = AutoAddManagedText::Json;
using engine::testing::TempDir;

// A failed read yields "<missing>", so a comparison can tell an absent file from an empty one.
std::string Read(const fs::path& file) { return engine::FileIO::Read(file).value_or("<missing>"); }

// ASSERT_TRUE leaves only this helper: a failed write marks the test as failed, but the caller
// runs on. Parent folders are made first because tests name folders that do not exist yet.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(engine::FileIO::WriteAtomic(file, text));
}

// Lists direct children only, in order; nested objects such as CharacterTextOld do not appear.
std::vector<std::string> ChildNames(const Json& holder) {
    std::vector<std::string> names;
    for (const Json& child : holder["children"]) names.push_back(child["name"]);
    return names;
}

// The steps depend on each other: samples are added first, then SetCharacter renames them together
// with the ones already there. The log is checked as well as the returned counts.
TEST(AutoAddManagedTextTest, AddsEverySampleOnceRenamesOnlyCharacterTextsAndNamesEmptyCategories) {
    // A holder that already has one character sample, an unrelated object and a provider left
    // without a category.
    Json holder = Json::parse(R"({"name": "PreviewTexts", "children": [
        {"name": "CharacterText3", "components": [{"type": "ManagedTextProvider", "category": "Script", "key": "CharacterText3"}]},
        {"name": "Hint", "components": [{"type": "ManagedTextProvider", "category": "", "key": "Hint"}],
         "children": [{"name": "CharacterTextOld", "active": false,
                       "components": [{"type": "ManagedTextProvider", "category": "Script", "key": "x"}]}]},
        {"name": "CharacterTextLabel", "components": [{"type": "Text"}]}
    ]})");
    const AutoAddManagedText tool;
    engine::LogCapture log;
    // Three endings with 14 texts each give 42 player samples.
    EXPECT_EQ(tool.InitPlayer(holder), 42);
    // CharacterText3 is already present, so 13 additions complete the numbers 1 to 14.
    EXPECT_EQ(tool.InitCharacter(holder), 13);
    // Providers only (the Text label keeps its name), nested and inactive ones included.
    EXPECT_EQ(tool.SetCharacter(holder), 15);
    // Only a provider with an empty category counts. The Text label has no category at all and is
    // not reported.
    EXPECT_EQ(tool.FindEmpty(holder), (std::vector<std::string>{"Hint"}));
    EXPECT_TRUE(log.ContainsExact("Hint is Empty!!"));
    EXPECT_TRUE(log.ContainsExact("G_END1_CharacterText3"));

    const auto names = ChildNames(holder);
    // Three original children, then the player samples, then the character samples.
    // CharacterTextOld sits below Hint and is not part of this count.
    ASSERT_EQ(names.size(), 3u + 42u + 13u);
    EXPECT_EQ(names[0], "G_END1_CharacterText3");
    EXPECT_EQ(names[2], "CharacterTextLabel");
    EXPECT_EQ(names[3], "G_END1_PlayerText1");
    EXPECT_EQ(names[3 + 14], "G_END2_PlayerText1");
    EXPECT_EQ(names[3 + 41], "G_END3_PlayerText14");
    EXPECT_EQ(names.back(), "G_END1_CharacterText14");
    // Offset 20 after the three originals is 14 + 6, the seventh text of the second ending.
    const Json& sample = holder["children"][3 + 20]["components"][0];
    EXPECT_EQ(sample,
              Json::parse(R"({"type": "ManagedTextProvider", "category": "Script", "key": "G_END2_PlayerText7"})"));
    // The key follows the object's name, not its earlier key: "x" becomes
    // "G_END1_CharacterTextOld".
    EXPECT_EQ(holder["children"][1]["children"][0]["components"][0]["key"], "G_END1_CharacterTextOld");

    // A second pass of every step changes nothing.
    const Json once = holder;
    // The samples now carry the G_END1_ prefix, so InitCharacter has to recognise them under their
    // new names or it would add them again.
    EXPECT_EQ(tool.InitPlayer(holder) + tool.InitCharacter(holder) + tool.SetCharacter(holder), 0);
    EXPECT_EQ(holder, once);
}

// Splits at '\n' and drops it. For "a\nb\n" the loop ends with from at 4, the text's size; an
// unterminated last line would leave from short of the end, fail the check and be missing from the
// result.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
        lines.push_back(text.substr(from, at - from));
    EXPECT_EQ(from, text.size()) << "the text ends with a line break";
    return lines;
}

TEST(AutoCharTest, FiveFixedLinesAndASixthForTheContentsOtherCharacters) {
    const auto fixed = Lines(AutoChar::BuildText({}));
    ASSERT_EQ(fixed.size(), 5u);
    EXPECT_EQ(fixed[0].size(), 96u);
    EXPECT_EQ(fixed[0].front(), ' ');
    // The range holds 20992 characters, and each takes three bytes in UTF-8: 62976 bytes.
    EXPECT_EQ(fixed[1].size(), (0x9FFFu - 0x4E00u + 1) * 3);
    EXPECT_TRUE(fixed[3].starts_with("\xF0\xA0\x80\x80"));  // U+20000 in four bytes
    EXPECT_EQ(fixed[4].size(), 64u * 3);

    // A and 中 already stand in the fixed lines and are not repeated. The other three come out by
    // code point, é (U+00E9), Я (U+042F), あ (U+3042), not in the order given here.
    const auto withContent = Lines(AutoChar::BuildText({U'A', U'中', U'é', U'あ', U'Я'}));
    ASSERT_EQ(withContent.size(), 6u);
    EXPECT_EQ(withContent[5], "éЯあ");
}

// Texts come from the .txt and .json files at different depths, while the .md file is passed over;
// the carriage return of a line ending is not collected.
TEST(AutoCharTest, CollectsTheContentsTextsAndRefusesWhatIsNotUtf8) {
    const TempDir content;
    Write(content / "text" / "ja" / "Script.txt", "あ: い\r\n");
    Write(content / "scenes" / "Panel.json", R"({"objects": [{"name": "Привет"}]})");
    Write(content / "images" / "note.md", "ignored ü");
    const auto characters = AutoChar::CollectContentCharacters(content.path());
    ASSERT_TRUE(characters) << characters.message();
    for (const char32_t c : {U'あ', U'い', U':', U'П', U'т'})
        EXPECT_TRUE(characters->contains(c)) << static_cast<int>(c);
    EXPECT_FALSE(characters->contains(U'\r'));
    EXPECT_FALSE(characters->contains(U'ü'));

    // The byte FF cannot occur in UTF-8. One such file makes the whole collection fail, and the
    // message has to name it so that it can be found.
    Write(content / "text" / "bad.txt", "ok \xFF\xFE");
    const auto bad = AutoChar::CollectContentCharacters(content.path());
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.message().find("text/bad.txt"), std::string::npos) << bad.message();
}

TEST(AutoCharTest, WritesTheFileInANewFolderAndSaysWhere) {
    const TempDir dir;
    AutoChar tool;
    // Neither Fonts nor Set exists yet, so the tool has to create both before it writes.
    tool.relativePath = (dir / "Fonts" / "Set" / "chars.txt").string();
    engine::LogCapture log;
    ASSERT_TRUE(tool.GenarateChars({}));
    EXPECT_EQ(Read(tool.relativePath), AutoChar::BuildText({}));
    EXPECT_TRUE(log.ContainsExact("字符集文件已生成，路径：" + tool.relativePath));
}

// Sets up two source folders, a missing one between them, and a target inside one of the sources.
// Members are built before the constructor body, so the folder exists when the files are written.
class TxtMergerTest : public ::testing::Test {
protected:
    TxtMergerTest() {
        Write(dir / "a" / "one.txt", "alpha");  // no line break at its end
        // The literal is split because b, e and a are hex digits and would otherwise continue the
        // \xBF escape.
        Write(dir / "a" / "sub" / "two.txt",
              "\xEF\xBB\xBF"
              "beta\n");
        Write(dir / "a" / "skip.md", "not text");
        Write(dir / "b" / "three.txt", "gamma\n");
        // Folder b stands before a, so the expected text shows that the list's order counts and
        // not the alphabet.
        merger.sourceFolderPaths = {(dir / "b").string(), (dir / "missing").string(), (dir / "a").string()};
        merger.targetFilePath = (dir / "a" / "merged.txt").string();
    }
    TempDir dir;
    TxtMerger merger;
    engine::LogCapture log;
};

TEST_F(TxtMergerTest, MergesInFolderOrderWithSeparatorsAndNeverMergesItsOwnTarget) {
    Write(merger.targetFilePath, "an older merge");
    const auto merged = merger.MergeTxtFiles();
    ASSERT_TRUE(merged) << merged.message();
    EXPECT_EQ(*merged, 3u);
    // Each text is followed by a line break and its end marker. That gives gamma, which has its
    // own line break, an empty line before the marker and alpha none. The byte-order mark of
    // two.txt is dropped.
    const std::string expected =
        "gamma\n\n--- End of three.txt ---\n\n"
        "alpha\n--- End of one.txt ---\n\n"
        "beta\n\n--- End of two.txt ---\n\n";
    EXPECT_EQ(Read(merger.targetFilePath), expected);
    EXPECT_TRUE(log.ContainsExact("源文件夹不存在，已跳过：" + (dir / "missing").string()));
    EXPECT_TRUE(log.ContainsExact("所有 .txt 文件已成功合并到：" + merger.targetFilePath));

    // The target lies in a source folder: a second run still merges the three sources only.
    ASSERT_TRUE(merger.MergeTxtFiles());
    EXPECT_EQ(Read(merger.targetFilePath), expected);
}

TEST_F(TxtMergerTest, BadInputWritesNothingAndKeepsThePreviousTarget) {
    Write(merger.targetFilePath, "an older merge");
    struct Case {
        const char* name;
        std::vector<std::string> sources;
        const char* error;
    };
    // The log is not cleared between rounds; this works because the two cases expect different
    // messages.
    for (const Case& c : {Case{"no folders", {}, "源文件夹列表为空，请添加至少一个源文件夹路径。"},
                          Case{"no text files", {(dir / "missing").string()}, "未找到任何 .txt 文件，无法合并。"}}) {
        merger.sourceFolderPaths = c.sources;
        const auto merged = merger.MergeTxtFiles();
        ASSERT_FALSE(merged) << c.name;
        EXPECT_EQ(merged.message(), c.error) << c.name;
        EXPECT_TRUE(log.ContainsExact(c.error)) << c.name;
        EXPECT_EQ(Read(merger.targetFilePath), "an older merge") << c.name;
    }

    // A target that is a folder is refused before anything is read.
    merger.sourceFolderPaths = {(dir / "b").string()};
    merger.targetFilePath = (dir / "a").string();
    EXPECT_FALSE(merger.MergeTxtFiles());
    // The refused merge must also leave the folder in place instead of replacing it by a file.
    EXPECT_TRUE(fs::is_directory(dir / "a"));
}

}  // namespace
}  // namespace veyra
