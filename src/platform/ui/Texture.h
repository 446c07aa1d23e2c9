#pragma once
// Anything a raw image or a sprite can show: a pixel texture, a render target, a movie's frame.
// Textures are assets: images and sprites share them through shared_ptr, and a texture lives as
// long as something shows it.
//
// Front ends upload a texture's pixels when its updateCount() differs from the one they uploaded
// last; Apply() (or a back end writing a new frame) is what bumps it.

#include <cstdint>
#include <string>

#include "platform/core/Math.h"

namespace engine {

// One RGBA8 pixel, as stored and uploaded.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    friend bool operator==(Color32, Color32) = default;
};

// Rounds each channel to the nearest of 0…255 after clamping to 0…1.
[[nodiscard]] Color32 ToColor32(Color c);
[[nodiscard]] Color ToColor(Color32 c);

class Texture {
public:
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    [[nodiscard]] virtual int width() const = 0;
    [[nodiscard]] virtual int height() const = 0;
    [[nodiscard]] std::uint64_t updateCount() const { return updateCount_; }

    std::string name;

protected:
    Texture() = default;
    void MarkUpdated() { ++updateCount_; }

private:
    std::uint64_t updateCount_ = 0;
};

}  // namespace engine
