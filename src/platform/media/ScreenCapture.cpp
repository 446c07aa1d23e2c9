/*
 * Fetches the front end's latest frame through MediaBackEnds and returns it as a texture, or
 * encodes it as PNG and writes it to a file. CaptureScreenshot builds on
 * CaptureScreenshotAsTexture and puts the file's path before its error.
 */
#include "platform/media/ScreenCapture.h"

#include <system_error>

#include "platform/core/FileIO.h"
#include "platform/media/MediaBackEnds.h"
#include "platform/ui/Png.h"

namespace engine {

Expected<std::shared_ptr<Texture2D>> ScreenCapture::CaptureScreenshotAsTexture() {
    std::shared_ptr<Texture2D> frame = MediaBackEnds::CaptureFrame();
    if (!frame) return Fail("this front end cannot capture the screen (no frame was drawn)");
    if (frame->width() <= 0 || frame->height() <= 0) return Fail("the captured frame is empty");
    return frame;
}

Expected<void> ScreenCapture::CaptureScreenshot(const std::filesystem::path& file) {
    auto frame = CaptureScreenshotAsTexture();
    if (!frame) return Fail(file.string() + ": " + frame.message());
    const std::vector<std::uint8_t> png = EncodeToPNG(**frame);
    if (png.empty()) return Fail(file.string() + ": the frame could not be encoded as PNG");
    std::error_code ec;
    // A bare name such as shot.png has no parent folder, so `ec` stays clear and the check below
    // passes; a folder that already exists is no error either.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return Fail(file.parent_path().string() + ": cannot create the folder: " + ec.message());
    if (const auto written = FileIO::WriteAtomic(file, png); !written)
        return Fail(file.string() + ": " + written.message()).About(file.string());
    return Ok();
}

}  // namespace engine
