/*
 * Runs whole sessions of piped terminal play and checks the text a player would see. A test puts
 * the scripts, images and panels it needs in place, calls StartEngine, starts a story or shows a
 * panel, and then passes its input lines to Play, which steps the frames until the session ends
 * and returns the screen as a string. The bridge observes the world through the presenter, and an
 * optional hook lets a test act between frames. A small first test covers the text clean-up on its
 * own.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>

#include "frontend/common/EngineBridge.h"
#include "frontend/headless/TerminalPlay.h"
#include "frontend/headless/TerminalText.h"
#include "gallery/CustomCGGalleryPanel.h"
#include "platform/script/unlockables/UnlockableManager.h"
#include "story/ControlPanel.h"
#include "support/GameFixture.h"
#include "title/TitleMenu.h"

namespace veyra::frontend {
namespace {

// Piped terminal play over the game's own panels: what a player reads on the screen.
class TerminalSessionTest : public veyra::testing::GameFixture {
protected:
    TerminalSessionTest() {
        world().SetPresenter([this](engine::World&) { bridge.Observe(); });
    }
    // The presenter captures this and uses the bridge, which is destroyed before the base class
    // and its world. Taking it out here keeps the world from calling into a dead object.
    ~TerminalSessionTest() override { world().SetPresenter({}); }

    std::string Play(const std::string& lines) {
        char* buffer = nullptr;
        std::size_t length = 0;
        // The stream owns the buffer while it is open. Pointer and length are only good after
        // fclose, so the string is built after it, and the buffer must then be freed here.
        std::FILE* out = open_memstream(&buffer, &length);
        // Piped play reads a file descriptor: the lines go through a pipe, whole before the play.
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        // Nobody reads yet, so the input has to fit into the pipe's buffer or this write would
        // block. With the write end closed afterwards, the reader meets the end of input after the
        // last line.
        EXPECT_EQ(::write(fds[1], lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
        ::close(fds[1]);
        TerminalPlayOptions options;
        // Play advances by the same frame time as the fixture's own steps, so sessions do not
        // depend on the real clock.
        options.fixedDt = frameTime;
        options.stepFrame = [this] {
            // The hook runs after the step, so it sees the state the frame has just produced. It
            // is empty unless a test sets it.
            Step();
            if (afterFrame) afterFrame();
        };
        options.out = out;
        RunLinePlay(world(), bridge, options, fds[0]);
        ::close(fds[0]);
        std::fclose(out);
        std::string screen(buffer, length);
        std::free(buffer);
        return screen;
    }
    static bool Has(const std::string& screen, const std::string& text) {
        return screen.find(text) != std::string::npos;
    }
    static std::size_t Count(const std::string& screen, const std::string& text) {
        std::size_t n = 0;
        // The search goes on one character after each hit, so overlapping matches would count too:
        // "aa" is found twice in "aaa".
        for (auto at = screen.find(text); at != std::string::npos; at = screen.find(text, at + 1)) ++n;
        return n;
    }

    EngineBridge bridge{world()};
    std::function<void()> afterFrame;
    // Holds the story's task beyond the statement that starts it, as Play steps the frames that
    // carry it on.
    engine::Task<> play;
};

TEST(TerminalTextTest, StylingGoesAndAStruckOutNameReadsAsTheBar) {
    // Only complete tags with a known name are removed. "<3" and "<unknown>" are ordinary text,
    // and "<color=" without its closing bracket stays because there is no tag to take out.
    const std::pair<const char*, const char*> cases[] = {
        {"Wait <color=#FFFFFF80>here</color>", "Wait here"},
        {"<b>Bold</b> and <size=40>big</size>", "Bold and big"},
        {"<sprite=0>: Who am I?", "\u2588\u2588\u2588: Who am I?"},
        {"3 < 4 and <3, <unknown> stays", "3 < 4 and <3, <unknown> stays"},
        {"cut off <color=", "cut off <color="},
    };
    for (const auto& [text, read] : cases) EXPECT_EQ(ReaderText(text), read) << text;
    EXPECT_EQ(ReaderChoiceLine("Wait with her"), "> Wait with her");
    // A choice wrapped in a colour loses the tag and gets two spaces where the plain one has "> ",
    // so the lines still align.
    EXPECT_EQ(ReaderChoiceLine("<color=#FFFFFF80>Go back inside</color>"), "  Go back inside");
}

TEST_F(TerminalSessionTest, TheHistoryShowsOnceWhenOpenedAsTextAndClosesAgain) {
    WriteScript(
        "Start",
        "Kai: The <color=#FF0000>first</color> line.\nKai: Her name was <sprite=0>.\nKai: The third line.\n@Stop\n");
    StartEngine();
    // With both buttons up, History is number 1, which is what the second input line presses.
    Panel<ControlPanel>().SetState(ControlPanel::kShown, ControlPanel::kShown);
    play = Player().PreloadAndPlayAsync("Start");
    // Two lines read, the history opened from the control panel, a digit while it is open, closed.
    const std::string screen = Play("\n1\n2\n\n");
    EXPECT_TRUE(Has(screen, "Kai: The first line.\n")) << screen;
    EXPECT_TRUE(Has(screen, "Kai: Her name was \u2588\u2588\u2588.\n")) << screen;
    EXPECT_FALSE(Has(screen, "<color")) << screen;
    EXPECT_FALSE(Has(screen, "<sprite")) << screen;
    // The hint and the backlog are printed when the history opens. The 2 typed while it is open
    // gets a reminder and must not print either of them again.
    EXPECT_EQ(Count(screen, "(history: Enter, Esc or b closes it)"), 1u) << screen;
    EXPECT_EQ(Count(screen, "  | Kai: The first line."), 1u) << "printed once, when it opens\n" << screen;
    EXPECT_TRUE(Has(screen, "(the history is open: Enter, Esc or b closes it)")) << screen;
    EXPECT_TRUE(Has(screen, "[Backlog hidden]")) << screen;
    EXPECT_FALSE(Has(screen, "Kai: The third line.")) << "the key that closed the history did not also read on\n"
                                                      << screen;
}

TEST_F(TerminalSessionTest, ALockedChoiceIsMarkedAndPickingItSaysSo) {
    WriteScript(
        "Start",
        "Kai: Which?\n@CustomChoice \"Open\" goto:.Open\n@CustomChoice \"Shut\" lock:true\n@showChoices\n@Stop\n"
        "# Open\nKai: Opened.\n@Stop\n");
    StartEngine();
    play = Player().PreloadAndPlayAsync("Start");
    // The empty line reads past "Which?". Number 2 is locked, so the choices stay open after the
    // message and the 1 that follows can still pick Open and jump to its label.
    const std::string screen = Play("\n2\n1\n");
    EXPECT_TRUE(Has(screen, "  1) Open\n")) << screen;
    EXPECT_TRUE(Has(screen, "  2) Shut (locked)\n")) << screen;
    EXPECT_TRUE(Has(screen, "(choice 2 is locked)")) << screen;
    EXPECT_TRUE(Has(screen, "Kai: Opened.")) << screen;
}

TEST_F(TerminalSessionTest, BackAtTheTitleTheStoryIsNotCalledOver) {
    // As after the first night's save: the story stops and the title comes back.
    WriteScript("Start", "Kai: The first line.\n@Stop\n");
    StartEngine();
    play = Player().PreloadAndPlayAsync("Start");
    afterFrame = [this, titled = false]() mutable {
        // The player is also not playing before the story begins, so the log must show the first
        // line before a stopped player counts as the end. The flag lives in the lambda and makes
        // sure the title is shown once.
        if (!titled && log().Contains("Printed: Kai: The first line.") && !Player().Playing()) {
            Panel<TitleMenu>().Show();
            titled = true;
        }
    };
    // The 6 is meant for the title's sixth button, Thanks. It must be taken as a button number and
    // not as a story choice, hence the check that no "(no choice 6)" appears.
    const std::string screen = Play("\n6\n");
    EXPECT_TRUE(Has(screen, "(pick one of the buttons above, or press q to quit)")) << screen;
    EXPECT_FALSE(Has(screen, "the story is over")) << screen;
    EXPECT_FALSE(Has(screen, "(no choice 6)")) << screen;
    EXPECT_TRUE(Has(screen, "[ThankList shown]")) << screen;
}

TEST_F(TerminalSessionTest, TheTapGameTellsEachTargetOnceAndItsLeftoverNumbersPickNothing) {
    testing::fs::copy(testing::DemoContentPath() / "images" / "MiniGames", content_ / "images" / "MiniGames",
                      testing::fs::copy_options::recursive);
    // The panel list is read when the engine starts, so the tap game's panel has to be added
    // before StartEngine.
    game_["ui"]["panels"].push_back("Panels/QTE");
    WriteScript("Start",
                "Kai: Catch them.\n@startQTE MaxCount:3 ShowTime:0.2 RemainingTime:0.6 MissingTime:0.2 "
                "Interval:0.5,0.5 Scale:1,1\n"
                "@CustomChoice \"Again\" goto:.Again\n@CustomChoice \"Home\" goto:.Home\n@showChoices\n@Stop\n"
                "# Again\nKai: Again.\n@Stop\n# Home\nKai: Home.\n@Stop\n");
    StartEngine();
    play = Player().PreloadAndPlayAsync("Start");
    // The game waits for numbers, so each line waits for it: "1" is typed for the last target and
    // arrives as the game leaves; then the choice, picked for real.
    const std::string screen = Play("\n9\n9\n9\n9\n1\n2\n");
    EXPECT_TRUE(Has(screen, "[tap game")) << screen;
    // MaxCount is 3, so three targets come up, and each gets one line however many frames it
    // stays.
    EXPECT_EQ(Count(screen, "Targets: "), 3u) << "one line as each target comes up\n" << screen;
    EXPECT_FALSE(Has(screen, "> 9")) << "no echo of each digit\n" << screen;
    // The late 1 must be dropped with a message. If it fell through to the choices it would pick
    // "Again", and the 2 meant for "Home" would come too late; the last two checks tell these
    // apart.
    EXPECT_TRUE(Has(screen, "(the mini-game is over: 1 was not taken)")) << screen;
    EXPECT_TRUE(Has(screen, "Kai: Home.")) << screen;
    EXPECT_FALSE(Has(screen, "Kai: Again.")) << screen;
}

TEST_F(TerminalSessionTest, MoviesSubtitlesAndScreenEffectsLeaveATrace) {
    const auto demo = testing::DemoContentPath();
    // Copying onto a file that is already there is an error by default. The overwrite option lets
    // the demo's files replace any that the content folder already has.
    for (const char* folder : {"movies", "subtitles", "text"})
        testing::fs::copy(demo / folder, content_ / folder,
                          testing::fs::copy_options::recursive | testing::fs::copy_options::overwrite_existing);
    // The gallery is never opened in this test. It is loaded because the movie's title is taken
    // from its slot there.
    for (const char* panel : {"Panels/Effects", "Panels/Movie", "Panels/Subtitles", "Panels/CGGallery"})
        game_["ui"]["panels"].push_back(panel);
    WriteScript("Start",
                "Kai: Look.\n@flashInOut inTime:0.1 outTime:0.1\n@customPlayMovie ED time:0\nKai: Over.\n@Stop\n");
    StartEngine();
    Panel<ControlPanel>().SetState(ControlPanel::kShown, ControlPanel::kShown);
    play = Player().PreloadAndPlayAsync("Start");
    const std::string screen = Play("\n\n\n\n\n\n");
    EXPECT_TRUE(Has(screen, "[the screen flashes white]\n")) << screen;
    EXPECT_TRUE(Has(screen, "[movie: Sunrise over the lake]\n")) << "the title its gallery slot shows\n" << screen;
    EXPECT_TRUE(Has(screen, "  ~ The lantern went out at dawn. ~\n")) << screen;
    EXPECT_TRUE(Has(screen, "Kai: Over.")) << screen;
    // Once when play begins and once after the movie. More would mean the buttons are printed
    // again with each line.
    EXPECT_EQ(Count(screen, "  1) History | 2) Settings\n"), 2u) << "the buttons again after the movie\n" << screen;
}

TEST_F(TerminalSessionTest, TheGalleryMarksLockedCellsAndNamesTheMovies) {
    testing::fs::copy(testing::DemoContentPath() / "images" / "Unlockables", content_ / "images" / "Unlockables",
                      testing::fs::copy_options::recursive);
    game_["ui"]["panels"].push_back("Panels/CGGallery");
    StartEngine();
    auto& unlockables = *engine::ScriptEngine::GetService<engine::UnlockableManager>();
    // One picture and one movie are unlocked, so both pages have something to press as well as
    // something locked.
    unlockables.UnlockItem("CG/cg01_1");
    unlockables.UnlockItem("Movie/ED");
    auto& gallery = Panel<CustomCGGalleryPanel>();
    gallery.Show();
    StepSeconds(0.5);
    // The counter is kept in the lambda and matches once, on the 60th frame of the play. The
    // picture page has been on screen by then, so one session prints both pages.
    afterFrame = [&gallery, frames = 0]() mutable {
        if (++frames == 60) gallery.ShowMoviePage(true);
    };
    const std::string screen = Play("\n");
    EXPECT_TRUE(Has(screen, "1) Cell0 (unlocked) | 2) Cell1 (locked)")) << screen;
    EXPECT_TRUE(Has(screen, "2) Sunrise over the lake | ")) << "an unlocked movie can be pressed, under its title\n"
                                                            << screen;
    // Locked movies cannot be pressed, so they are listed as plain text without numbers.
    EXPECT_TRUE(Has(screen, "  | locked: Embers in the rain, Lake concert (Chinese), Lake concert (Japanese)\n"))
        << screen;
}

}  // namespace
}  // namespace veyra::frontend
