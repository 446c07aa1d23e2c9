/*
 * Builds the picture layers of the stage from the script player's current state on each call: the
 * background over the whole screen first, then the visible characters in their listed order.
 * Decoded pictures are kept by resource name, and without a script player there are no layers.
 */
#include "frontend/headless/StageUnderlay.h"

#include <filesystem>

#include "platform/core/FileIO.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/player/ScriptPlayer.h"
#include "platform/ui/Png.h"

namespace veyra::frontend {

std::shared_ptr<const engine::Texture2D> StageUnderlay::Picture(const std::string& resource) {
    if (const auto it = pictures_.find(resource); it != pictures_.end()) return it->second;
    std::shared_ptr<const engine::Texture2D> picture;
    // Resource paths come from scripts: only plain relative paths inside images/ are read.
    const std::filesystem::path relative(resource);
    bool inside = !resource.empty() && relative.is_relative();
    // Compares whole path parts: "a/../b" is refused, while "a..b" is an ordinary name.
    for (const auto& part : relative)
        if (part == "..") inside = false;
    const std::filesystem::path file = std::filesystem::path(contentPath_) / "images" / (resource + ".png");
    if (inside)
        if (const auto bytes = engine::FileIO::ReadBytes(file))
            if (auto decoded = engine::LoadPNG(*bytes, file.string())) picture = std::move(decoded).value();
    // A null result is kept as well, so a missing or undecodable picture is not read again on
    // every call.
    pictures_.emplace(resource, picture);
    return picture;
}

std::vector<engine::HeadlessFrameCapture::Layer> StageUnderlay::operator()(engine::World& world) {
    std::vector<engine::HeadlessFrameCapture::Layer> layers;
    const auto* player = engine::ScriptEngine::GetService<engine::ScriptPlayer>();
    if (!player) return layers;
    const engine::StageState& stage = player->Stage();
    const auto w = static_cast<float>(world.screen().width());
    const auto h = static_cast<float>(world.screen().height());
    if (!stage.background.empty())
        if (auto picture = Picture(stage.background)) layers.push_back({picture, {0, 0, w, h}});
    // Character pictures are sized for a screen 1080 high: at 720 the scale is 2/3, and a picture
    // 900 high is drawn 600 high.
    const float scale = h / 1080.0f;
    for (const engine::StageCharacter& character : stage.characters) {
        if (!character.visible) continue;
        auto picture = Picture(character.picture);
        if (!picture) continue;
        const float cw = static_cast<float>(picture->width()) * scale;
        const float ch = static_cast<float>(picture->height()) * scale;
        // The position is the picture's centre as a fraction of the width: 0.5 on a 1920 screen
        // with cw 600 puts the left edge at 660.
        layers.push_back({picture, {character.position * w - cw / 2, 0, cw, ch}});
    }
    return layers;
}

}  // namespace veyra::frontend
