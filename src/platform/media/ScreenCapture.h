#pragma once
// Screenshots of what the player sees. The frame comes from the front end that draws it, through
// MediaBackEnds::SetFrameCapture (the desktop window reads its last drawn frame back; the headless
// front end composes one from state, HeadlessFrameCapture). With none installed a screenshot fails
// and says so.
//
// Pictures are RGBA8 textures with row 0 at the bottom, the size of the screen.

#include <filesystem>
#include <memory>

#include "platform/core/Expected.h"
#include "platform/ui/Texture2D.h"

namespace engine {

class World;

class ScreenCapture {
public:
    [[nodiscard]] static Expected<std::shared_ptr<Texture2D>> CaptureScreenshotAsTexture();
    // Captures and writes a PNG at `file` (whole or not at all); its folder is created. The error
    // names the file and the reason.
    [[nodiscard]] static Expected<void> CaptureScreenshot(const std::filesystem::path& file);
};

}  // namespace engine
