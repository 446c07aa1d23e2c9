#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>

#include "notices/NoticePanel.h"
#include "notices/NoticeService.h"
#include "platform/core/FileIO.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/localization/LocalizationManager.h"
#include "platform/ui/Text.h"
#include "settings/GameSettingsMenu.h"
#include "support/GameFixture.h"
#include "title/TitleMenu.h"

namespace veyra {
namespace {

using engine::FileIO::FailNthOperation;

// The game with the demo's notice panel and texts, saving into a folder that may refuse writes.
class NoticeServiceTest : public testing::GameFixture {
protected:
    NoticeServiceTest() {
        game_["ui"]["panels"].push_back("Panels/Settings");
        game_["ui"]["panels"].push_back("Panels/Notice");  // its texts come with the demo's interface texts
    }
    ~NoticeServiceTest() override { FailNthOperation(0, 0); }

    NoticePanel& Notice() { return Panel<NoticePanel>(); }
    std::string NoticeText() { return Notice().text ? Notice().text->text : std::string(); }
    std::size_t NoticeLines() { return log().Count(NoticeService::kLogPrefix); }
};

// A save that does not reach the disk, for each reason a player can act on: the notice names it.
struct SaveFailure {
    const char* name;
    int error;
    const char* notice;
};
void PrintTo(const SaveFailure& failure, std::ostream* out) { *out << failure.name; }

class NoticeServiceFailureTest : public NoticeServiceTest, public ::testing::WithParamInterface<SaveFailure> {};

TEST_P(NoticeServiceFailureTest, AFailedCustomSaveTellsThePlayerWhy) {
    const SaveFailure& c = GetParam();
    WriteScript("Start", "@CustomSave\nKai: After the save.\n@Stop\n");
    StartEngine();
    log().Clear();
    auto play = Player().PreloadAndPlayAsync("Start");  // the save is written at the end of the frame
    FailNthOperation(1, c.error, true);                 // on a disk that stays full (or read-only)
    Step(3);
    FailNthOperation(0, 0);
    EXPECT_TRUE(log().ContainsExact(c.notice));
    EXPECT_EQ(NoticeLines(), 1u);
    EXPECT_TRUE(Notice().Visible());
    EXPECT_EQ("Notice: " + NoticeText(), c.notice);
    EXPECT_FALSE(Panel<TitleMenu>().Visible()) << "the story stays where it is";
    EXPECT_FALSE(testing::fs::exists(SaveFolder() / "1.json"));
    EXPECT_FALSE(testing::fs::exists(SaveFolder() / ".notice-check")) << "the folder check leaves nothing behind";
    StepSeconds(NoticeService::kShowSeconds + 0.5);
    EXPECT_FALSE(Notice().Visible()) << "the notice goes away by itself";
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, NoticeServiceFailureTest,
    ::testing::Values(
        SaveFailure{"DiskFull", ENOSPC, "Notice: The game could not be saved: the disk is full"},
        SaveFailure{"ReadOnly", EROFS, "Notice: The game could not be saved: the save folder is read-only"},
        SaveFailure{"NoAccess", EACCES, "Notice: The game could not be saved: the save folder is read-only"},
        SaveFailure{"IoError", EIO, "Notice: The game could not be saved: the save folder cannot be written to"}),
    [](const ::testing::TestParamInfo<SaveFailure>& p) { return std::string(p.param.name); });

TEST_F(NoticeServiceTest, ASaveThatWorksSaysNothing) {
    WriteScript("Start", "@CustomSave\nKai: After the save.\n@Stop\n");
    StartEngine();
    auto play = Player().PreloadAndPlayAsync("Start");
    StepSeconds(1);
    EXPECT_TRUE(testing::fs::exists(SaveFolder() / "1.json"));
    EXPECT_EQ(NoticeLines(), 0u);
    EXPECT_FALSE(Notice().Visible());
}

TEST_F(NoticeServiceTest, AFailedSettingsSaveTellsThePlayer) {
    StartEngine();
    auto& settings = Panel<GameSettingsMenu>();
    settings.Show();
    StepSeconds(0.5);
    FailNthOperation(1, ENOSPC, true);
    settings.Hide();
    Step();
    FailNthOperation(0, 0);
    EXPECT_TRUE(log().ContainsExact("Notice: The settings could not be saved: the disk is full"));
    EXPECT_TRUE(Notice().Visible());
}

// In the selected language; a locale without the texts gets the source locale's.
TEST_F(NoticeServiceTest, TheNoticeIsInTheGamesLanguage) {
    StartEngine();
    auto* localization = engine::ScriptEngine::GetService<engine::LocalizationManager>();
    const struct {
        const char* locale;
        const char* text;
    } cases[] = {
        {"ja", "ゲームをセーブできませんでした：ストレージの空き容量がありません"},
        {"zh-CN", "游戏未能保存：存储空间已满"},
        {"en", "The game could not be saved: the disk is full"},
    };
    for (const auto& c : cases) {
        auto select = localization->SelectLocaleAsync(c.locale);
        StepSeconds(0.1);
        EXPECT_EQ(NoticeService::Text(NoticeService::kGameNotSaved, NoticeService::kDiskFull), c.text) << c.locale;
    }
}

// Raised before the engine is up (a cloud download that holds uploads back): shown once it is;
// the same notice again while it is on screen is one notice, several different ones are lines.
TEST_F(NoticeServiceTest, NoticesWaitForTheEngineAndAreShownOnce) {
    NoticeService::Raise(NoticeService::kUploadsHeldBack);
    EXPECT_EQ(NoticeLines(), 0u);
    StartEngine();
    Step(2);
    EXPECT_EQ(log().Count("Notice: Your saves stay on this device but are not sent to the cloud"), 1u);
    NoticeService::Raise(NoticeService::kUploadsHeldBack);
    NoticeService::Raise(NoticeService::kSavedPlaceGone);
    Step();
    EXPECT_EQ(NoticeLines(), 2u);
    ASSERT_EQ(NoticeService::Shown().size(), 2u);
    EXPECT_EQ(Notice().Lines().size(), 2u);
    EXPECT_NE(NoticeText().find('\n'), std::string::npos);
    StepSeconds(NoticeService::kShowSeconds + 0.5);
    NoticeService::Raise(NoticeService::kUploadsHeldBack);
    EXPECT_EQ(NoticeLines(), 3u) << "once gone from the screen, it is a new notice";
}

// Leaving for the title reloads the engine and with it the panels: a notice raised just before
// (a global save that failed on the way out) stays on screen, and is not logged again.
TEST_F(NoticeServiceTest, ANoticeOutlivesTheEnginesReload) {
    StartEngine();
    NoticeService::Raise(NoticeService::kProgressNotSaved, NoticeService::kDiskFull);
    Step();
    engine::ScriptEngine::Destroy();
    Step();
    StartEngine();
    Step(2);
    EXPECT_TRUE(Notice().Visible());
    EXPECT_EQ(NoticeText(), "Your endings and unlocked pictures could not be saved: the disk is full");
    EXPECT_EQ(NoticeLines(), 1u);
}

}  // namespace
}  // namespace veyra

namespace veyra {
namespace {

// A save made on a late line of a script that a later version of the game cut short: Continue
// plays the script from its start and says so, instead of a blank screen.
TEST_F(NoticeServiceTest, ASavedPlacePastTheEndOfAShortenedScriptStartsTheScriptAgain) {
    WriteScript("Start", "Kai: One.\nKai: Two.\nKai: Three.\nKai: Four.\n@Stop\n");
    StartEngine();
    auto play = Player().PreloadAndPlayAsync("Start");
    for (int line = 0; line < 3; ++line) {
        ASSERT_TRUE(StepUntil([&] { return Player().WaitingForInput() && Player().PlayedIndex() == line; }, 5));
        if (line < 2) Player().Continue();
    }
    auto save = State().SaveGameAsync("1");
    ASSERT_TRUE(StepUntil([&] { return save.IsCompleted(); }, 2));
    ASSERT_TRUE(save.Result());

    engine::ScriptEngine::Destroy();
    WriteScript("Start", "Kai: Only this now.\n");
    StartEngine();
    log().Clear();
    auto load = State().LoadGameAsync("1");
    ASSERT_TRUE(StepUntil([&] { return load.IsCompleted(); }, 2));
    EXPECT_TRUE(StepUntil([&] { return Player().WaitingForInput() && Player().PlayedIndex() == 0; }, 2))
        << "the story plays, from its start";
    EXPECT_TRUE(
        log().Contains("The saved game's place, line 3 of script 'Start', is past the end of the script (1 line now)"));
    EXPECT_TRUE(log().ContainsExact(
        "Notice: The saved place is no longer in the story, so the chapter starts from its beginning"));
}

}  // namespace
}  // namespace veyra
