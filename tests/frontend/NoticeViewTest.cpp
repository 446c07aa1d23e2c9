/*
 * Checks that raised notices come out of NoticeView as printed lines, once each and in the order
 * they were raised. NoticeService::Raise is static, so the notices travel through the running
 * engine that the fixture starts, and the view picks them up when AfterFrame is called.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/GameBoot.h"
#include "frontend/common/EngineBridge.h"
#include "frontend/headless/NoticeView.h"
#include "notices/NoticeService.h"
#include "platform/script/ScriptEngine.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace veyra::frontend {
namespace {

// Terminal play prints each notice the game shows once, as its own line.
class NoticeViewTest : public engine::testing::WorldFixture {
protected:
    NoticeViewTest() {
        std::ofstream(contentDir.path() / "game.json") << R"({"title": "Test"})";
        RegisterGame();
        auto init = engine::ScriptEngine::InitializeAsync(world(), contentDir.path().string());
        EXPECT_TRUE(StepUntil([&] { return init.IsCompleted(); }, 5));
    }
    // The engine goes first, while the content folder, the bridge and the view still exist.
    ~NoticeViewTest() override { engine::ScriptEngine::Destroy(); }
    std::vector<std::string> AfterFrame() {
        std::vector<std::string> printed;
        // Lines are printed through a callback, so the test gathers them in a local list. The
        // context refers to that list and must not outlive this call.
        TerminalContext context{world(), bridge, [&](const std::string& line) { printed.push_back(line); }};
        view.AfterFrame(context);
        return printed;
    }

    engine::testing::TempDir contentDir;
    EngineBridge bridge{world()};
    NoticeView view;
};

TEST_F(NoticeViewTest, EachNoticeIsOneLineOnce) {
    EXPECT_TRUE(AfterFrame().empty());
    // The second argument is the cause, which is put after the notice's text and a colon. The next
    // notice has none.
    NoticeService::Raise(NoticeService::kGameNotSaved, NoticeService::kDiskFull);
    NoticeService::Raise(NoticeService::kUploadsHeldBack);
    const auto printed = AfterFrame();
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0], "Notice: The game could not be saved: the disk is full");
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(printed[1].rfind("Notice: Your saves stay on this device", 0), 0u) << printed[1];
    EXPECT_TRUE(AfterFrame().empty()) << "printed once";
}

}  // namespace
}  // namespace veyra::frontend
