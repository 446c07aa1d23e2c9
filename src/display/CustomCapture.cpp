/*
 * Writes a PNG screenshot when P is pressed: Update calls Capture, which takes a name from the
 * clock and a path from PathFor.
 */
#include "display/CustomCapture.h"

#include <array>

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/media/ScreenCapture.h"

namespace veyra {

std::string CustomCapture::FormatName(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    std::array<char, 32> text{};
    // strftime returns the length without the terminator. With a four-digit year the name is 15
    // characters, well inside the 32, and a time of 14:07:09 ends it in -140709.
    const std::size_t n = std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
    return std::string(text.data(), n);
}

std::time_t CustomCapture::Now() const { return clock ? clock() : std::time(nullptr); }

std::filesystem::path CustomCapture::PathFor(const std::string& name) const {
    const std::filesystem::path base =
        folder.empty() ? std::filesystem::path(world().dataPath()) / "Screenshots" : std::filesystem::path(folder);
    return base / (name + ".png");
}

void CustomCapture::Awake() { captureName = FormatName(Now()); }

void CustomCapture::Update() {
    if (world().input().GetKeyDown(engine::KeyCode::P)) Capture();
}

bool CustomCapture::Capture() {
    // The name is renewed for each capture, replacing the one from Awake, and stays changed even
    // if writing fails.
    captureName = FormatName(Now());
    engine::Log::Debug("截图开始");
    const std::filesystem::path path = PathFor(captureName);
    if (const auto written = engine::ScreenCapture::CaptureScreenshot(path); !written) {
        engine::Log::Error("截图失败：" + written.message());
        return false;
    }
    engine::Log::Debug("截图完成，截图路径：" + path.string());
    return true;
}

}  // namespace veyra
