#include "platform/media/ScreenCapture.h"

#include <system_error>

#include "platform/core/FileIO.h"
#include "platform/ui/Png.h"

namespace engine {

namespace {

std::shared_ptr<FrameCapture>& Current() {
    static std::shared_ptr<FrameCapture> capture;
    return capture;
}

}  // namespace

void ScreenCapture::Install(std::shared_ptr<FrameCapture> capture) { Current() = std::move(capture); }

bool ScreenCapture::Installed() { return Current() != nullptr; }

Expected<std::unique_ptr<Texture2D>> ScreenCapture::CaptureScreenshotAsTexture(World& world) {
    // Held for the call, so a front end uninstalling itself meanwhile cannot pull it away.
    const std::shared_ptr<FrameCapture> capture = Current();
    if (!capture) return Fail("this front end cannot capture the screen");
    auto frame = capture->CaptureFrame(world);
    if (frame && (!*frame || (*frame)->width() <= 0 || (*frame)->height() <= 0))
        return Fail("the captured frame is empty");
    return frame;
}

Expected<void> ScreenCapture::CaptureScreenshot(World& world, const std::filesystem::path& file) {
    auto frame = CaptureScreenshotAsTexture(world);
    if (!frame) return Fail(file.string() + ": " + frame.message());
    const std::vector<std::uint8_t> png = EncodeToPNG(**frame);
    if (png.empty()) return Fail(file.string() + ": the frame could not be encoded as PNG");
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return Fail(file.parent_path().string() + ": cannot create the folder: " + ec.message());
    std::string error;
    if (!FileIO::WriteAtomic(file, png, &error)) return Fail(file.string() + ": " + error);
    return Ok();
}

}  // namespace engine
