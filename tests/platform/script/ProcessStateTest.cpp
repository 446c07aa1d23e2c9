/*
 * Fills the process-wide slots for the Java side, the social platform and the command registrars,
 * then checks what each of the two ProcessState resets clears.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/bridge/JavaBridge.h"
#include "platform/bridge/LocalGameCenter.h"
#include "platform/bridge/LocalGameService.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/commands/CommandRegistry.h"
#include "platform/script/player/ScriptPlayer.h"
#include "platform/script/setup/ProcessState.h"
#include "support/TempDir.h"

namespace engine {
namespace {

// A run's leftovers go with ResetRun; what the program registered stays until ResetRegistrations.
TEST(ProcessStateTest, ARunsStateGoesWithTheRunAndRegistrationsStayUntilAskedFor) {
    const testing::TempDir dir;
    int registrarCalls = 0;
    const auto commandsRegistered = [&] {
        // The counter restarts and a throwaway registry is filled, so the answer tells whether the
        // registrar is still installed now, not whether it ever ran.
        registrarCalls = 0;
        CommandRegistry registry;
        ScriptPlayer::RegisterAllCommands(registry);
        return registrarCalls > 0;
    };
    // The registrar refers to a local counter, so ResetRegistrations has to drop it before the
    // test returns.
    ScriptPlayer::AddCommandRegistrar([&](CommandRegistry&) { ++registrarCalls; });
    JavaBridge::SetJavaSide(std::make_shared<LocalGameService>("com.example.Bridge", dir.path()));
    SocialPlatform::Install(std::make_shared<LocalGameCenter>(dir.path()));

    ProcessState::ResetRun();
    EXPECT_EQ(JavaBridge::GetJavaSide(), nullptr);
    EXPECT_EQ(SocialPlatform::Current(), nullptr);
    EXPECT_FALSE(ScriptEngine::Initialized());
    EXPECT_TRUE(commandsRegistered());

    ProcessState::ResetRegistrations();
    EXPECT_FALSE(commandsRegistered());
}

}  // namespace
}  // namespace engine
