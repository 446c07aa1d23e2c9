/*
 * Drives the input, screen and name-lookup code through its public calls. Input events are queued
 * first and take effect when BeginFrame runs, so the input tests alternate queueing with
 * BeginFrame and then read the edges (down, up) apart from the held state. The screen test counts
 * calls to a change handler to tell accepted requests from refused ones. The lookups for keys and
 * languages return an empty optional for a name they don't know.
 */
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/KeyCode.h"
#include "platform/core/Screen.h"

namespace engine {
namespace {

// Pins the numbers themselves: reordering the enum would still compile but would change them.
// Letters carry their lower-case ASCII codes, so A is 97 and not 65.
TEST(KeyCodeTest, CodesAreTheOnesTheGameQuotes) {
    EXPECT_EQ(static_cast<int>(KeyCode::UpArrow), 273);
    EXPECT_EQ(static_cast<int>(KeyCode::DownArrow), 274);
    EXPECT_EQ(static_cast<int>(KeyCode::RightArrow), 275);
    EXPECT_EQ(static_cast<int>(KeyCode::LeftArrow), 276);
    EXPECT_EQ(static_cast<int>(KeyCode::A), 97);
    EXPECT_EQ(static_cast<int>(KeyCode::B), 98);
    EXPECT_EQ(static_cast<int>(KeyCode::P), 112);
    EXPECT_EQ(static_cast<int>(KeyCode::Escape), 27);
    EXPECT_EQ(static_cast<int>(KeyCode::Space), 32);
    EXPECT_EQ(static_cast<int>(KeyCode::Return), 13);
}

TEST(KeyCodeTest, NamesRoundTrip) {
    const std::pair<const char*, KeyCode> cases[] = {
        {"Up", KeyCode::UpArrow},  {"down", KeyCode::DownArrow}, {"A", KeyCode::A},
        {"p", KeyCode::P},         {"Escape", KeyCode::Escape},  {"Return", KeyCode::Return},
        {"Space", KeyCode::Space}, {"7", KeyCode::Alpha7},       {"F12", KeyCode::F12},
    };
    for (const auto& [name, key] : cases) {
        EXPECT_EQ(KeyCodeFromName(name), key) << name;
        // The name that comes back may be spelled differently from the one given ("down", "p"), as
        // lookup ignores case; what has to match is the key.
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(key)), key) << name;
    }
    // Starts like a function key but has no number after the F, so a matching prefix is not
    // enough.
    EXPECT_EQ(KeyCodeFromName("Fx"), std::nullopt);
    EXPECT_EQ(KeyCodeFromName("Banana"), std::nullopt);
}

TEST(InputTest, KeyDownIsTrueForExactlyOneFrame) {
    Input input;
    input.QueueKeyDown(KeyCode::A);
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::A));
    EXPECT_TRUE(input.GetKey(KeyCode::A));
    EXPECT_TRUE(input.anyKeyDown());
    // A frame with nothing queued clears the down edge but keeps the key held until an up event
    // arrives.
    input.BeginFrame();
    EXPECT_FALSE(input.GetKeyDown(KeyCode::A));
    EXPECT_TRUE(input.GetKey(KeyCode::A));
    EXPECT_FALSE(input.anyKeyDown());
    input.QueueKeyUp(KeyCode::A);
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyUp(KeyCode::A));
    EXPECT_FALSE(input.GetKey(KeyCode::A));
}

// Both edges are reported in the same frame although the key ends up not held. Code that polls
// GetKey alone would miss such a quick tap.
TEST(InputTest, PressWithinOneFrameReadsAsDownAndUp) {
    Input input;
    input.QueueKeyPress(KeyCode::P);
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::P));
    EXPECT_TRUE(input.GetKeyUp(KeyCode::P));
    EXPECT_FALSE(input.GetKey(KeyCode::P));
}

TEST(InputTest, PointerDownHeldUp) {
    Input input;
    input.QueuePointerMove({10, 20});
    input.QueuePointerDown();
    input.BeginFrame();
    EXPECT_TRUE(input.GetPointerDown());
    EXPECT_TRUE(input.GetPointer());
    // The move was queued before the press, and both are visible after one BeginFrame, so a click
    // can be read together with its position.
    EXPECT_EQ(input.pointerPosition(), (Vec2{10, 20}));
    input.BeginFrame();
    EXPECT_FALSE(input.GetPointerDown());
    EXPECT_TRUE(input.GetPointer());
    input.QueuePointerUp();
    input.BeginFrame();
    EXPECT_TRUE(input.GetPointerUp());
    EXPECT_FALSE(input.GetPointer());
}

TEST(InputTest, EndedTouchesDisappearWhenTheFrontEndSaysNothingNew) {
    Input input;
    // Touch 0 has just begun and touch 1 has ended. The ended one stays visible for this frame, so
    // its end can be seen, and is gone in the next.
    input.QueueTouches({{0, {1, 1}, TouchPhase::Began}, {1, {2, 2}, TouchPhase::Ended}});
    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 2u);
    input.BeginFrame();
    // ASSERT, because the next line indexes the first touch.
    ASSERT_EQ(input.touchCount(), 1u);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
}

TEST(ScreenTest, ResolutionRequestsAndModes) {
    Screen screen;
    EXPECT_EQ(screen.width(), 1920);
    int calls = 0;
    // Counts accepted changes: the resolution request and the mode change make two, and the zero
    // width that follows must add none.
    screen.SetChangeHandler([&](int, int, FullScreenMode) { ++calls; });
    screen.SetResolution(1280, 720, FullScreenMode::Windowed);
    EXPECT_EQ(screen.width(), 1280);
    EXPECT_FALSE(screen.fullScreen());
    screen.SetFullScreenMode(FullScreenMode::ExclusiveFullScreen);
    EXPECT_TRUE(screen.fullScreen());
    screen.SetResolution(0, 720, FullScreenMode::Windowed);
    EXPECT_EQ(calls, 2) << "a zero size is refused";
    EXPECT_EQ(static_cast<int>(FullScreenMode::Windowed), 3);
}

// Names match in any case, and tags may use a hyphen or an underscore. For Chinese, script or
// region decides: Hans and CN give Simplified, Hant and HK give Traditional, and a bare zh stays
// plain Chinese.
TEST(ApplicationTest, DeviceLanguagesFromNamesAndTags) {
    const std::pair<const char*, SystemLanguage> cases[] = {
        {"ChineseSimplified", SystemLanguage::ChineseSimplified},
        {"chinesetraditional", SystemLanguage::ChineseTraditional},
        {"Chinese", SystemLanguage::Chinese},
        {"zh-Hans", SystemLanguage::ChineseSimplified},
        {"zh_CN", SystemLanguage::ChineseSimplified},
        {"zh-Hant-TW", SystemLanguage::ChineseTraditional},
        {"zh-HK", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},
        {"pt-BR", SystemLanguage::Portuguese},
        {"pt-PT", SystemLanguage::Portuguese},
        {"en-US", SystemLanguage::English},
        {"Unknown", SystemLanguage::Unknown},
    };
    for (const auto& [name, language] : cases) EXPECT_EQ(SystemLanguageFromName(name), language) << name;
    // An unrecognised name gives no value, unlike the text "Unknown", which is a valid name for a
    // language of its own.
    EXPECT_EQ(SystemLanguageFromName("Klingon"), std::nullopt);
    EXPECT_EQ(SystemLanguageName(SystemLanguage::ChineseSimplified), "ChineseSimplified");
    EXPECT_EQ(RuntimePlatformFromName("iOS"), RuntimePlatform::IPhonePlayer);
}

}  // namespace
}  // namespace engine
