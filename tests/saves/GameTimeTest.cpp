/*
 * Checks that played time is counted from the engine's real time and reaches both the GameTime
 * preference and the metadata record that goes up with a save. A test seeds the preference before
 * RunStartup, which takes it as the base, lets time pass with Play, and uploads with SaveCloud or
 * DeleteSave. The new total is read only after an upload. The wall clock is a separate member that
 * a test can move on its own.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/AndroidManager.h"
#include "platform/core/Preferences.h"
#include "saves/CloudFixture.h"
#include "saves/SaveData.h"

namespace veyra {
namespace {

using testing::CloudFixture;

class GameTimeTest : public CloudFixture {
protected:
    GameTimeTest() {
        frameTime = 0.02;
        SaveData::SetClock([this] { return now_; });
        WriteSave("Settings.json", "{}");
    }
    // Played time is the engine's real time, simulated here: it passes only with the frames.
    void Play(std::int64_t milliseconds) {
        // One frame is taken off because Step adds it back: Play(1500) advances 1.48 s and the
        // 0.02 s frame completes the 1.5 s.
        AdvanceRealTime(static_cast<double>(milliseconds) / 1000.0 - frameTime);
        Step();  // the frame's own time makes up the rest
    }
    std::int64_t PlayedTimeInCloud() {
        const auto meta = ReadCloud("Save_0.meta.json");
        // A missing record gives -1, which no expected time equals, so an upload that did not
        // happen fails the check.
        return meta ? nlohmann::json::parse(*meta).at("playedTimeMillis").get<std::int64_t>() : -1;
    }
    std::int64_t now_ = 1'700'000'000'000;
};

constexpr std::int64_t kTenMinutes = 10 * 60 * 1000;

TEST_F(GameTimeTest, TimeBetweenStartupAndUploadIsReportedAndStored) {
    world().preferences().SetInt("GameTime", 0);
    ASSERT_TRUE(RunStartup());
    Play(kTenMinutes);
    AndroidManager::SaveCloud();
    EXPECT_EQ(PlayedTimeInCloud(), kTenMinutes);
    EXPECT_EQ(world().preferences().GetInt("GameTime"), kTenMinutes);

    // The second upload must carry the running total, 1,200,000 ms, and not just the ten minutes
    // since the first.
    Play(kTenMinutes);
    AndroidManager::DeleteSave();
    EXPECT_EQ(PlayedTimeInCloud(), 2 * kTenMinutes);
}

TEST_F(GameTimeTest, AFirstLaunchStartsTheCounterAtZero) {
    ASSERT_TRUE(RunStartup());
    // The default of -1 tells a stored zero from a key that was not written.
    EXPECT_EQ(world().preferences().GetInt("GameTime", -1), 0);
    Play(1234);
    AndroidManager::SaveCloud();
    EXPECT_EQ(PlayedTimeInCloud(), 1234);
}

TEST_F(GameTimeTest, TheCounterStopsAtTheLargest32BitValue) {
    world().preferences().SetInt("GameTime", 2'147'000'000);
    ASSERT_TRUE(RunStartup());
    // 2,147,000,000 + 600,000 would pass the limit by 116,353, so the sum has to be clamped
    // instead of wrapping.
    Play(kTenMinutes);
    AndroidManager::SaveCloud();
    EXPECT_EQ(world().preferences().GetInt("GameTime"), 2'147'483'647);
    EXPECT_EQ(PlayedTimeInCloud(), 2'147'483'647);
    Play(kTenMinutes);
    AndroidManager::SaveCloud();
    EXPECT_EQ(world().preferences().GetInt("GameTime"), 2'147'483'647);
}

TEST_F(GameTimeTest, AStartupThatGaveUpOnTheCloudStillCountsFromItsStart) {
    world().preferences().SetInt("GameTime", 5000);
    service().SetNeverAnswer("loadGameData");
    ASSERT_TRUE(RunStartup());
    Play(kTenMinutes);
    AndroidManager::SaveCloud();
    EXPECT_EQ(world().preferences().GetInt("GameTime"), 5000 + kTenMinutes);
}

TEST_F(GameTimeTest, TheWallClockDoesNotCountOnlyTheEnginesRealTime) {
    world().preferences().SetInt("GameTime", 5000);
    ASSERT_TRUE(RunStartup());
    const int atStart = world().preferences().GetInt("GameTime");
    now_ -= kTenMinutes;  // the device's clock set back, then forward a day
    // 24 * 60 * 600,000 / 10 is 86,400,000 ms, one day.
    now_ += 24 * 60 * kTenMinutes / 10;
    AndroidManager::SaveCloud();
    EXPECT_EQ(world().preferences().GetInt("GameTime"), atStart);
    Play(1500);
    AndroidManager::SaveCloud();
    EXPECT_EQ(world().preferences().GetInt("GameTime"), atStart + 1500);
}

TEST_F(GameTimeTest, TheUploadIsDescribedWithTheLocalDateAndTime) {
    AndroidManager::SaveCloud();
    const auto meta = nlohmann::json::parse(*ReadCloud("Save_0.meta.json"));
    EXPECT_EQ(meta.at("description"), SaveData::LocalTimeText());
    EXPECT_EQ(SaveData::LocalTimeText().size(), std::string("yyyy-MM-dd HH:mm:ss").size());
}

}  // namespace
}  // namespace veyra
