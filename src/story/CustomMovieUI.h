#pragma once
// The movie surface: a raw image the movie's texture plays in, and a second one for the engine's
// movie fades. Every change of visibility clears the picture, so a new movie never opens on the
// last frame of the one before.

#include <memory>

#include "platform/core/Object.h"
#include "platform/script/ui/ManagedPanel.h"

namespace engine {
class RawImage;
class Texture;
}  // namespace engine

namespace veyra {

class CustomMovieUI : public engine::ManagedPanel {
public:
    // --- set by the designer -------------------------------------------------------------------
    engine::Ref<engine::RawImage> movieImage;
    engine::Ref<engine::RawImage> fadeImage;

    [[nodiscard]] engine::RawImage* MovieImage() const { return movieImage.get(); }
    [[nodiscard]] engine::RawImage* FadeImage() const { return fadeImage.get(); }

    void SetMovieTexture(std::shared_ptr<engine::Texture> texture);

protected:
    void Awake() override;
    void HandleVisibilityChanged(bool visible) override;
};

}  // namespace veyra
