/*
 * Plays three mini-game panels the way terminal play does, with typed text in and report lines
 * out. The fixture copies the panels' scenes and images into a temporary content folder, starts
 * the engine on it and lays a MiniGameView over the world. A test shows a panel, runs at least one
 * frame so that the view notices it, then types through Submit or Consume and runs more frames to
 * see the effect. Frames keeps the order the view needs: BeforeFrame, the world's step, then
 * Report.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/GameBoot.h"
#include "frontend/headless/MiniGameView.h"
#include "minigames/DissolveUI.h"
#include "minigames/EraseUI.h"
#include "minigames/QTEUI.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/setup/EngineServices.h"
#include "platform/script/ui/UIManager.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace veyra::frontend {
namespace {

namespace fs = std::filesystem;

// The demo's three mini-game panels, built from their scene files, with the view over them.
class MiniGameViewTest : public engine::testing::WorldFixture {
protected:
    // The demo is found through VEYRA_SOURCE_DIR, or from the working directory when that is not
    // set. The content folder must be complete before InitializeAsync reads it. The checks use
    // EXPECT because gtest's ASSERT macros return from the function, which a constructor does not
    // allow.
    MiniGameViewTest() {
        const char* source = std::getenv("VEYRA_SOURCE_DIR");
        const fs::path demo = fs::path(source ? source : ".") / "content";
        fs::create_directories(content / "scenes" / "Panels");
        fs::create_directories(content / "images");
        for (const char* scene : {"QTE", "QTEButton", "QTEScore", "Erase", "Dissolve"})
            fs::copy_file(demo / "scenes" / "Panels" / (std::string(scene) + ".json"),
                          content / "scenes" / "Panels" / (std::string(scene) + ".json"));
        fs::copy(demo / "images" / "MiniGames", content / "images" / "MiniGames", fs::copy_options::recursive);
        fs::copy(demo / "images" / "UI", content / "images" / "UI", fs::copy_options::recursive);  // the slider's knob
        std::ofstream(content / "game.json") << R"({"title": "Test", "ui": {"defaultFadeTime": 0,
            "panels": ["Panels/QTE", "Panels/Erase", "Panels/Dissolve"], "referenceResolution": [1920, 1080]}})";
        RegisterGame();
        auto init = engine::ScriptEngine::InitializeAsync(world(), content.string());
        EXPECT_TRUE(StepUntil([&] { return init.IsCompleted(); }, 5));
    }
    // Runs before the members and the base class are destroyed, so the engine shuts down while the
    // content folder, the view and the world still exist.
    ~MiniGameViewTest() override { engine::ScriptEngine::Destroy(); }

    // Dereferences the service and the panel without a check, so T must be one of the panels
    // listed in game.json and the engine must be running.
    template <typename T>
    static T& Panel() {
        return *engine::ScriptEngine::GetService<engine::UIManager>()->GetUI<T>();
    }
    // Frames as terminal play runs them, collecting what the view reports.
    std::vector<std::string> Frames(int n) {
        std::vector<std::string> lines;
        for (int i = 0; i < n; ++i) {
            // The view gets its turn on both sides of the step: what was typed can act on the
            // coming frame, and Report then tells what that frame changed.
            view.BeforeFrame();
            Step();
            for (auto& line : view.Report()) lines.push_back(line);
        }
        return lines;
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const auto& l) { return l.find(text) != std::string::npos; });
    }

    engine::testing::TempDir contentDir;
    // Set from contentDir, so it must be declared after it: members are initialised in the order
    // of declaration.
    fs::path content = contentDir.path();
    // Built before the constructor's body starts the engine, so creating the view must not need a
    // running engine.
    MiniGameView view{world()};
};

TEST_F(MiniGameViewTest, TargetsAreListedByNumberAndTappedByTypingIt) {
    auto& qte = Panel<QTEUI>();
    qte.Show();
    // The result is kept in a variable so that the running game's handle lives until the end of
    // the test.
    auto game = qte.StartQTE(2, 0.25f, 3, 0.25f, {0.5f, 0.5f}, {1, 1});
    auto lines = Frames(1);
    EXPECT_EQ(view.Current(), MiniGameKind::Tap);
    EXPECT_TRUE(Has(lines, "[tap game"));
    ASSERT_EQ(qte.buttonList.size(), 1u);
    EXPECT_TRUE(Has(lines, "Targets: 1) "));
    Frames(30);  // fully visible by now
    // Only one target is up, so 7 is a number without a target and x is no number at all. Each
    // gets its own answer, and neither adds to the score: it is 1 after the one real tap.
    EXPECT_EQ(view.Submit("7"), "(no target 7)");
    EXPECT_EQ(view.Submit("x"), "(type a target's number)");
    EXPECT_EQ(view.Submit("1"), "(tapped 1)");
    lines = Frames(1);
    EXPECT_TRUE(Has(lines, "Score: 1%"));
    EXPECT_FLOAT_EQ(qte.score, 1);
}

TEST_F(MiniGameViewTest, TheScratchOffIsAGridAndARowAndColumnRubsThatPart) {
    auto& erase = Panel<EraseUI>();
    erase.Show();
    auto game = erase.StartGame();
    auto lines = Frames(1);
    EXPECT_EQ(view.Current(), MiniGameKind::Scratch);
    ASSERT_EQ(view.Grid().size(), 4u);
    // A row is its number, two spaces, then eight digits with a space between them. Column c is
    // therefore at index 2c + 1: column 1 at 3, column 8 at 17.
    EXPECT_EQ(view.Grid()[1], "2  9 9 9 9 9 9 9 9");
    // Both digits are out of range here: there is no row 5 and no column 9.
    EXPECT_EQ(view.Submit("59"), "(type a row 1-4 and a column 1-8, e.g. 23)");
    EXPECT_EQ(view.Submit("23"), "(rubbing row 2, column 3)");
    lines.clear();
    // A stroke takes several frames, and the loop runs until the view says it has ended. The lines
    // are collected on the way because the finished grid is reported among them.
    while (view.StrokeInProgress())
        for (auto& line : Frames(1)) lines.push_back(line);
    // Row 2 is grid[1] and its column 3 is index 7, which goes from 9 to 0. Row 4, column 8 is
    // grid[3], index 17, and must keep its 9.
    const auto grid = view.Grid();
    // Row 2, column 3 is bare; the far corner untouched.
    EXPECT_EQ(grid[1][2 * 3 + 1], '0') << grid[1];
    EXPECT_EQ(grid[3][2 * 8 + 1], '9') << grid[3];
    EXPECT_TRUE(Has(lines, grid[1])) << "the grid is shown again once the stroke is done";
}

TEST_F(MiniGameViewTest, TheSliderTakesATypedValueAndThenDoesWhatTheGameSays) {
    Panel<DissolveUI>().Show();
    auto lines = Frames(1);
    EXPECT_EQ(view.Current(), MiniGameKind::Slider);
    EXPECT_TRUE(Has(lines, "Slider: 0.00 (0 to 1.4)"));
    // 5 is a number but above the top of 1.4, so it is refused with the range and not cut down to
    // it.
    EXPECT_EQ(view.Submit("5"), "(the slider goes from 0 to 1.4)");
    EXPECT_EQ(view.Submit("1.2"), "(dragging the slider to 1.2)");
    lines = Frames(60);
    // Let go high after pushing up: it glides on to the top.
    EXPECT_TRUE(Has(lines, "Slider: 1.40 (0 to 1.4)"));
    // The value passes 1.20 on its way to 1.40, yet only where the slider comes to rest may be
    // reported.
    EXPECT_FALSE(Has(lines, "Slider: 1.20"));
}

TEST_F(MiniGameViewTest, TypedNumbersGoToTheMiniGameAndOtherKeysPassOn) {
    auto passed = view.Consume("12q\r");
    EXPECT_EQ(passed.rest, "12q\r") << "no mini-game, nothing taken";
    Panel<DissolveUI>().Show();
    Frames(1);
    // The characters 0.45 are collected and q is passed on. The delete key (\x7f) takes away the
    // 5, the first Enter submits 0.4, and the second finds nothing typed and is passed on, which
    // leaves "q\r".
    auto taken = view.Consume("0.45q\x7f\r\r");
    EXPECT_EQ(taken.rest, "q\r") << "an Enter with nothing typed is the usual continue";
    EXPECT_EQ(taken.messages, std::vector<std::string>{"(dragging the slider to 0.4)"}) << "no echo of each key";
}

}  // namespace
}  // namespace veyra::frontend
