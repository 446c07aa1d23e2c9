#pragma once
// A piece of data the game ships as an asset rather than as an object in a scene.

#include "platform/core/Object.h"

namespace engine {

class DataAsset : public Object {
protected:
    DataAsset() = default;
};

}  // namespace engine
