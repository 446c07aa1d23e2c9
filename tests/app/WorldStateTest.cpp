/*
 * Every piece of static state a world can set is switched on in one world, and the next world must
 * start without it. A table pairs a setter with a reader for each, and the single test walks it
 * twice with RestartWorld between. In the first pass a row must read as unset, then as set, which
 * shows that its reader can see the state at all. Without that, the second pass could succeed with
 * a reader that is blind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameBoot.h"
#include "platform/bridge/JavaBridge.h"
#include "platform/bridge/LocalGameCenter.h"
#include "platform/bridge/LocalGameService.h"
#include "platform/bridge/SocialPlatform.h"
#include "platform/core/Cursor.h"
#include "platform/core/Singleton.h"
#include "platform/script/commands/CommandRegistry.h"
#include "platform/script/player/ScriptPlayer.h"
#include "progress/SteamHelper.h"
#include "saves/VellAndroidHelper.h"
#include "story/NameErasure.h"
#include "story/UITransition.h"
#include "support/WorldFixture.h"

namespace veyra {
namespace {

// An empty type, so the test can check the singleton pointer itself without any game class being
// involved.
class Probe : public Singleton<Probe> {};

// What one world sets through the game's static names, and how a test sees it. A new world must
// see none of it: a case that fails here is state that leaks from one run (or test) to the next.
struct StaticState {
    const char* name;
    // Handed the fixture so a setter can reach the world; the rows below all ignore it.
    std::function<void(engine::testing::WorldFixture&)> set;
    // Called three times per row: before set, after set and after the restart. It must only look,
    // because a reader that created the state would break the later checks.
    std::function<bool()> isSet;
};

// Fills a fresh local registry on each call, so the answer comes from what is registered
// statically and not from a registry kept since an earlier call.
bool GameCommandsKnown() {
    engine::CommandRegistry registry;
    engine::ScriptPlayer::RegisterAllCommands(registry);
    return registry.Has("CustomSave");
}

class WorldStateTest : public engine::testing::WorldFixture {
protected:
    std::unique_ptr<Probe> probe_;
    // A row's state stays in place while later rows run, so no setter may switch on something a
    // later row expects to find unset.
    std::vector<StaticState> states_ = {
        {"the bridge's Java side",
         [](auto&) {
             engine::JavaBridge::SetJavaSide(std::make_shared<engine::LocalGameService>("com.example.Bridge", "."));
         },
         [] { return engine::JavaBridge::GetJavaSide() != nullptr; }},
        {"the social platform",
         [](auto&) { engine::SocialPlatform::Install(std::make_shared<engine::LocalGameCenter>(".")); },
         [] { return engine::SocialPlatform::Current() != nullptr; }},
        {"a bridge notification's listener",
         [](auto&) { (void)VellAndroidHelper::OnLoginStatus.AddListener([](bool) {}); },
         [] { return VellAndroidHelper::OnLoginStatus.listenerCount() > 0; }},
        {"the achievement list handler", [](auto&) { VellAndroidHelper::loadAchievementAction() = [](const auto*) {}; },
         [] { return static_cast<bool>(VellAndroidHelper::loadAchievementAction()); }},
        {"the bridge's Java class", [](auto&) { VellAndroidHelper::SetJavaClass("com.example.Bridge"); },
         [] { return !VellAndroidHelper::javaClass().empty(); }},
        {"the transition signal's listener", [](auto&) { (void)UITransition::OnTransition.AddListener([] {}); },
         [] { return UITransition::OnTransition.listenerCount() > 0; }},
        {"the hidden cursor", [](auto&) { engine::Cursor::SetVisible(false); },
         [] { return !engine::Cursor::visible(); }},
        {"the heroine's name forms",
         [](auto&) {
             NameErasure::SetForms({{"Morwen", {"en"}}});
         },
         [] { return !NameErasure::forms().empty(); }},
        {"the store's install path source",
         [](auto&) { SteamHelper::SetInstallPathSource([] { return std::optional<std::string>("/games"); }); },
         [] { return SteamHelper::GetGameInstallPath() == std::optional<std::string>("/games"); }},
        {"the game's commands", [](auto&) { RegisterGame(); }, [] { return GameCommandsKnown(); }},
    };
};

TEST_F(WorldStateTest, WhatAWorldSetsThroughStaticNamesEndsWithIt) {
    for (const StaticState& state : states_) {
        SCOPED_TRACE(state.name);
        EXPECT_FALSE(state.isSet()) << "a new world starts without it";
        state.set(*this);
        EXPECT_TRUE(state.isSet());
    }
    probe_ = std::make_unique<Probe>();
    EXPECT_EQ(Probe::instance(), probe_.get());

    // Nothing is undone by hand before this call, so all the rows and the probe are still set when
    // the world ends.
    RestartWorld();
    for (const StaticState& state : states_) {
        SCOPED_TRACE(state.name);
        EXPECT_FALSE(state.isSet()) << "the next world starts without it";
    }
    // probe_ still owns a live object here, so the null must come from the change of world and not
    // from the Probe's destructor.
    EXPECT_EQ(Probe::instance(), nullptr) << "a singleton stored in the last world is not this world's";
}

}  // namespace
}  // namespace veyra
