/*
 * Follows items from locked to unlocked and back, through notifications, bulk changes and the
 * global state. The manager knows the ids listed in game.json as well as those it has met at run
 * time, and reports through onItemUpdated only when an item's state really changes. The fixture
 * writes these reports down as the id followed by "+" or "-", so that a test can compare their
 * content and order in one go.
 */
#include <gtest/gtest.h>

#include "platform/script/unlockables/UnlockableManager.h"
#include "support/WorldFixture.h"

namespace engine {
namespace {

class UnlockableManagerTest : public testing::WorldFixture {
protected:
    // Both configured movies start out locked. The listener is added in the constructor body, when
    // `updates` has already been constructed.
    UnlockableManagerTest() : unlockables(Make(R"({"unlockables": {"items": ["Movie/ED", "Movie/FakeED"]}})")) {
        unlockables->onItemUpdated.AddListener(
            [this](const std::string& id, bool unlocked) { updates.push_back(id + (unlocked ? "+" : "-")); });
    }
    std::unique_ptr<UnlockableManager> Make(const std::string& gameJson) {
        EngineConfiguration config;
        config.json = nlohmann::json::parse(gameJson);
        return std::make_unique<UnlockableManager>(world(), config);
    }
    std::unique_ptr<UnlockableManager> unlockables;
    std::vector<std::string> updates;
};

TEST_F(UnlockableManagerTest, TheNotificationFiresOnlyOnARealChange) {
    // An id nobody has mentioned yet counts as locked and is not an error.
    EXPECT_FALSE(unlockables->ItemUnlocked("CG/cg01_1"));
    unlockables->UnlockItem("CG/cg01_1");
    unlockables->UnlockItem("CG/cg01_1");
    unlockables->LockItem("CG/cg02_1");  // never unlocked: no change
    unlockables->LockItem("CG/cg01_1");
    unlockables->LockItem("CG/cg01_1");
    unlockables->UnlockItem("");
    // Six calls give two reports: the first unlock and the first lock after it. The repeated
    // calls, the lock of an item that was never unlocked and the empty id report nothing.
    EXPECT_EQ(updates, (std::vector<std::string>{"CG/cg01_1+", "CG/cg01_1-"}));
    EXPECT_TRUE(log().Contains("cannot unlock an item without an id"));
}

TEST_F(UnlockableManagerTest, UnlockAllReachesConfiguredAndSeenItems) {
    unlockables->UnlockItem("CG/cg01_1");
    // Locking does not make the manager forget the id, so UnlockAllItems reaches this one besides
    // the two configured movies, three in all.
    unlockables->LockItem("CG/cg01_1");
    updates.clear();
    unlockables->UnlockAllItems();
    EXPECT_EQ(unlockables->UnlockedItemIds(), (std::vector<std::string>{"CG/cg01_1", "Movie/ED", "Movie/FakeED"}));
    EXPECT_EQ(updates.size(), 3u);
    unlockables->LockAllItems();
    EXPECT_TRUE(unlockables->UnlockedItemIds().empty());
}

TEST_F(UnlockableManagerTest, UnlockedItemsRoundTripThroughTheGlobalState) {
    unlockables->UnlockItem("CG/cg01_1");
    unlockables->UnlockItem("Movie/ED");
    StateMap global;
    unlockables->SaveGlobalState(global);
    // Goes through actual JSON text and back, so the test also covers what a save file would do to
    // the record.
    const auto reread = StateMap::FromJson(StateMap::Json::parse(global.ToJson().dump()));
    ASSERT_TRUE(reread);

    // Has no configured items, so the ids it unlocks can come only from the loaded state.
    auto fresh = Make("{}");
    std::vector<std::string> seen;
    fresh->onItemUpdated.AddListener(
        [&](const std::string& id, bool unlocked) { seen.push_back(id + (unlocked ? "+" : "-")); });
    fresh->UnlockItem("CG/cg09_9");  // only in the fresh one: a load takes it back
    // The unlock above was itself reported; it is cleared so that only the effects of the load
    // remain.
    seen.clear();
    fresh->LoadGlobalState(*reread);
    EXPECT_EQ(fresh->UnlockedItemIds(), (std::vector<std::string>{"CG/cg01_1", "Movie/ED"}));
    EXPECT_FALSE(fresh->ItemUnlocked("Movie/FakeED"));
    // A load replaces the state instead of adding to it: saved items are unlocked first, then
    // whatever the save does not contain is locked.
    EXPECT_EQ(seen, (std::vector<std::string>{"CG/cg01_1+", "Movie/ED+", "CG/cg09_9-"}));

    seen.clear();
    fresh->LoadGlobalState(*reread);
    EXPECT_TRUE(seen.empty()) << "loading the same state changes nothing";
}

TEST_F(UnlockableManagerTest, ANewSaveFolderOrADamagedRecordLeavesEverythingLocked) {
    unlockables->UnlockItem("CG/cg01_1");
    unlockables->LoadGlobalState(StateMap{});
    EXPECT_TRUE(unlockables->UnlockedItemIds().empty());

    StateMap damaged;
    damaged.SetRaw(StateMap::DefaultKey<UnlockableManager>(),
                   StateMap::Json::parse(R"({"items": {"CG/cg01_1": true, "CG/cg01_2": "yes"}})"));
    // Entries are judged one by one: the "yes" is skipped with a message, while the valid entry
    // beside it is still loaded.
    unlockables->LoadGlobalState(damaged);
    EXPECT_EQ(unlockables->UnlockedItemIds(), std::vector<std::string>{"CG/cg01_1"});
    EXPECT_TRUE(log().Contains("saved item 'CG/cg01_2' is not true or false"));

    // Now the record as a whole has the wrong shape. The item unlocked by the previous load must
    // not survive it.
    damaged.SetRaw(StateMap::DefaultKey<UnlockableManager>(), StateMap::Json::parse("[1, 2]"));
    unlockables->LoadGlobalState(damaged);
    EXPECT_TRUE(unlockables->UnlockedItemIds().empty());
    EXPECT_TRUE(log().Contains("the saved record has no \"items\" object"));
}

TEST_F(UnlockableManagerTest, BadConfigurationIsNamed) {
    auto bad = Make(R"({"unlockables": {"items": ["Movie/ED", 7]}})");
    EXPECT_TRUE(log().Contains("game.json: /unlockables/items/1 must be a non-empty string"));
    // The faulty entry is dropped and "Movie/ED" before it is kept.
    EXPECT_EQ(bad->items().size(), 1u);
}

}  // namespace
}  // namespace engine
