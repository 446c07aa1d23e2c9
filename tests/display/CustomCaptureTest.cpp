/*
 * Pressing P must turn the current frame into a PNG on disk and log its path, and a failed attempt
 * must not claim success. The fixture builds a tiny scene with known colours and a clock that
 * stands still, so both pixels and file name can be predicted. The frame capture back end is
 * static: the constructor installs the headless one, one test swaps it, and the destructor removes
 * it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>

#include "display/CustomCapture.h"
#include "platform/core/FileIO.h"
#include "platform/core/Screen.h"
#include "platform/media/HeadlessFrameCapture.h"
#include "platform/media/MediaBackEnds.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Png.h"
#include "support/WorldFixture.h"

namespace veyra {
namespace {

namespace fs = std::filesystem;

class CustomCaptureTest : public engine::testing::WorldFixture {
protected:
    CustomCaptureTest() {
        engine::MediaBackEnds::SetFrameCapture(engine::HeadlessFrameCapture());
        // At 64x36 the red square covers x 0 to 32 and y 0 to 18, so the pixel (5, 5) lies inside
        // it and (60, 30) lies on the backdrop alone.
        world().screen().SetResolution(64, 36, false);
        // A red square in the lower-left quarter over a half-transparent blue backdrop.
        engine::GameObject& ui = world().CreateObject("UI");
        ui.AddComponent<engine::Canvas>();
        engine::GameObject& backdrop = world().CreateObject("Backdrop", &ui);
        // Anchors at opposite corners with a zero sizeDelta stretch the rectangle over its whole
        // parent; the square below uses the same method to fill half of each side.
        backdrop.rectTransform().anchorMin = {0, 0};
        backdrop.rectTransform().anchorMax = {1, 1};
        backdrop.rectTransform().sizeDelta = {0, 0};
        backdrop.AddComponent<engine::Image>().color = {0, 0, 1, 0.5f};
        engine::GameObject& square = world().CreateObject("Square", &ui);
        square.rectTransform().anchorMin = {0, 0};
        square.rectTransform().anchorMax = {0.5f, 0.5f};
        square.rectTransform().sizeDelta = {0, 0};
        square.AddComponent<engine::Image>().color = {1, 0, 0, 1};
        capture = &world().CreateObject("Display").AddComponent<CustomCapture>();
        // Reads the fixture's member at each key press, so presses within one test share a second
        // unless the test changes now.
        capture->clock = [this] { return now; };
    }
    ~CustomCaptureTest() override { engine::MediaBackEnds::SetFrameCapture(nullptr); }

    std::time_t now = 1766620800;  // a fixed second
    CustomCapture* capture = nullptr;
};

TEST_F(CustomCaptureTest, PSavesAPngOfTheFrameInTheDataFoldersScreenshots) {
    PressKey(engine::KeyCode::P);
    // The expected name goes through the same FormatName and clock value as the capture, so only
    // its shape, eight digits, a dash and six digits, is fixed below.
    const fs::path file = dataPath() / "Screenshots" / (CustomCapture::FormatName(now) + ".png");
    EXPECT_TRUE(std::regex_match(capture->captureName, std::regex(R"(\d{8}-\d{6})")));
    EXPECT_TRUE(log().ContainsExact("截图开始"));
    EXPECT_TRUE(log().ContainsExact("截图完成，截图路径：" + file.string()));

    const auto bytes = engine::FileIO::ReadBytes(file);
    ASSERT_TRUE(bytes);
    const auto loaded = engine::LoadPNG(*bytes);
    ASSERT_TRUE(loaded);
    const auto& picture = *loaded;
    EXPECT_EQ(picture->width(), 64);
    EXPECT_EQ(picture->height(), 36);
    // y counts up from the bottom row, so a picture saved upside down would show blue at (5, 5)
    // and fail.
    const auto at = [&](int x, int y) { return engine::ToColor32(picture->GetPixel(x, y)); };
    EXPECT_EQ(at(5, 5), (engine::Color32{255, 0, 0, 255}));
    // Blue at half alpha over black gives 0.5 × 255 = 127.5, stored as 128, and the saved frame
    // itself is opaque.
    EXPECT_EQ(at(60, 30), (engine::Color32{0, 0, 128, 255}));
}

// Names go down to the second only, so the second picture replaces the first: two completion lines
// in the log, one file on disk.
TEST_F(CustomCaptureTest, TwoScreenshotsInOneSecondShareAFileAndAConfiguredFolderIsCreated) {
    capture->folder = (dataPath() / "shots" / "today").string();
    PressKey(engine::KeyCode::P);
    PressKey(engine::KeyCode::P);
    EXPECT_EQ(log().Count("截图完成"), 2u);
    std::size_t files = 0;
    // The iterator throws if the folder was not created, and counting every entry also catches a
    // temporary file left behind.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dataPath() / "shots" / "today")) ++files;
    EXPECT_EQ(files, 1u);
}

TEST_F(CustomCaptureTest, NothingIsClaimedWhenTheFrameCannotBeTakenOrWritten) {
    engine::MediaBackEnds::SetFrameCapture(nullptr);
    PressKey(engine::KeyCode::P);
    EXPECT_TRUE(log().Contains("this front end cannot capture the screen"));
    EXPECT_FALSE(log().Contains("截图完成"));
    EXPECT_FALSE(fs::exists(dataPath() / "Screenshots" / (capture->captureName + ".png")));

    // The folder's place is taken by a file: the write fails and says so.
    engine::MediaBackEnds::SetFrameCapture(engine::HeadlessFrameCapture());
    ASSERT_TRUE(engine::FileIO::WriteAtomic(dataPath() / "blocked", std::string("x")));
    capture->folder = (dataPath() / "blocked").string();
    // Drops the lines of the first failure, so both checks below speak only of the failed write.
    log().Clear();
    PressKey(engine::KeyCode::P);
    EXPECT_TRUE(log().HasErrors());
    EXPECT_FALSE(log().Contains("截图完成"));
}

}  // namespace
}  // namespace veyra
