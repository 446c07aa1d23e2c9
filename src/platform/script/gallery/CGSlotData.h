#pragma once
// One gallery cell: its id ("cg01"), the resource paths of its variants in order, and the loader
// that located them (the paths are relative to that loader's folder).

#include <memory>
#include <string>
#include <vector>

#include "platform/script/resources/TextureLoader.h"

namespace engine {

struct CGSlotData {
    std::string Id;
    std::vector<std::string> TexturePaths;
    std::shared_ptr<engine::TextureLoader> TextureLoader;
};

}  // namespace engine
