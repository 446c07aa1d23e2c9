#pragma once
// What the headless screenshot draws behind the UI: the story's stage as the script player keeps
// it. The background covers the screen; each visible character stands on the bottom edge, centred
// at its place across the width, at its picture's size scaled by the screen's height against
// 1080 lines. Pictures are read from the content's images/ folder once and kept.

#include <map>
#include <memory>
#include <string>

#include "platform/media/HeadlessFrameCapture.h"

namespace veyra::frontend {

class StageUnderlay {
public:
    explicit StageUnderlay(std::string contentPath) : contentPath_(std::move(contentPath)) {}

    std::vector<engine::HeadlessFrameCapture::Layer> operator()(engine::World& world);

private:
    std::shared_ptr<const engine::Texture2D> Picture(const std::string& resource);

    std::string contentPath_;
    std::map<std::string, std::shared_ptr<const engine::Texture2D>> pictures_;
};

}  // namespace veyra::frontend
