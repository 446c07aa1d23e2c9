#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/GameBoot.h"
#include "platform/script/commands/CommandRegistry.h"
#include "platform/script/lint/ScriptLinter.h"
#include "platform/script/player/ScriptPlayer.h"

namespace veyra {
namespace {

// The shipped demo is the writers' example: with the game's commands known, it passes its own linter.
TEST(DemoContentLintTest, TheDemoContentIsClean) {
    const char* source = std::getenv("VEYRA_SOURCE_DIR");
    if (!source) GTEST_SKIP() << "VEYRA_SOURCE_DIR is not set";
    RegisterGame();
    engine::CommandRegistry registry;
    engine::ScriptPlayer::RegisterAllCommands(registry);
    std::vector<std::string> found;
    for (const auto& d : engine::ScriptLinter::Lint((std::filesystem::path(source) / "content").string(), registry))
        found.push_back(d.ToString());
    EXPECT_EQ(found, std::vector<std::string>{});
}

}  // namespace
}  // namespace veyra
