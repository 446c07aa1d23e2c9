#pragma once
// Screenshots. The front end that draws the frames knows what is on screen, so it installs a
// FrameCapture; the game asks ScreenCapture for a picture of the screen and gets an error when the
// front end cannot take one (none installed, or the frame cannot be read back).
//
// Pictures are RGBA8 textures with row 0 at the bottom, the size of the screen.

#include <filesystem>
#include <memory>

#include "platform/core/Expected.h"
#include "platform/ui/Texture2D.h"

namespace engine {

class World;

class FrameCapture {
public:
    virtual ~FrameCapture() = default;
    // The frame as it is on screen now (the last presented one for a drawing front end).
    [[nodiscard]] virtual Expected<std::unique_ptr<Texture2D>> CaptureFrame(World& world) = 0;
};

class ScreenCapture {
public:
    // One capture for the process; null uninstalls it.
    static void Install(std::shared_ptr<FrameCapture> capture);
    [[nodiscard]] static bool Installed();

    [[nodiscard]] static Expected<std::unique_ptr<Texture2D>> CaptureScreenshotAsTexture(World& world);
    // Captures and writes a PNG at `file` (whole or not at all); its folder is created. The error
    // names the file and the reason.
    [[nodiscard]] static Expected<void> CaptureScreenshot(World& world, const std::filesystem::path& file);
};

}  // namespace engine
