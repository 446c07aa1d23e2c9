#pragma once
// The scratch-off: a covering picture (the mask) lies over the panel; the player rubs it away with
// a finger or the mouse, and once revealThreshold of the mask's covered pixels are gone the game
// ends: the panel hides, "EraseName" turns "True" (when the script declares it) and G_Achievement_10
// is unlocked.
//
// A pixel counts as covered while its alpha is above 0.1. Each game scratches a fresh CPU-side copy
// of the mask; the brush visits only the clipped square around each stamp, and the copy is handed
// to the front end (Apply) only after a stamp that changed something. Strokes are sampled at most
// half a brush apart, so a fast swipe leaves a continuous track; lifting the finger breaks the
// stroke.
//
// Scene fields: imageFrame (object), maskImage (image), maskSprite (picture; its texture must be a
// readable pixel texture), canvas, brushSize, revealThreshold.

#include <cstdint>
#include <memory>
#include <optional>

#include "minigames/IEraseUI.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/script/ui/ManagedPanel.h"

namespace engine {
class Camera;
class Canvas;
class Image;
class Sprite;
class Texture2D;
}  // namespace engine

namespace veyra {

class EraseUI : public engine::ManagedPanel, public IEraseUI {
public:
    // alpha > 0.1 in bytes: 26/255 is the first value above it.
    static constexpr std::uint8_t kCoveredAlpha = 26;

    engine::Ref<engine::GameObject> imageFrame;
    engine::Ref<engine::Image> maskImage;
    std::shared_ptr<engine::Sprite> maskSprite;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Camera> camera;
    std::shared_ptr<engine::Texture2D> scratchableTexture;
    engine::Ref<engine::GameObject> rectTransform;
    std::int32_t scratchedPixels = 0;
    std::int32_t totalNonTransparentPixels = 0;
    float revealThreshold = 0.8f;
    bool start = false;
    std::optional<engine::Vec2> lastScratchPos;

    [[nodiscard]] float brushSize() const { return brushSize_; }
    // Kept at 1 pixel or more: a smaller brush clears nothing and the game could never end.
    void SetBrushSize(float size);

    // Plays one game; completes when the picture is revealed, when the panel is switched off, or at
    // once (with the panel hidden) when the mask cannot be scratched.
    [[nodiscard]] engine::Task<> StartGame();

    [[nodiscard]] static std::int32_t CalculateNonTransparentPixels(const engine::Texture2D& texture);
    void ScratchBetween(engine::Vec2 from, engine::Vec2 to);
    void ScratchAt(int x, int y);
    [[nodiscard]] bool CheckRevealProgress() const;
    // The share of the covered pixels cleared so far (1 for a mask with nothing covered).
    [[nodiscard]] float revealedShare() const;

protected:
    void UpdatePanel() override;
    void OnDisable() override;

private:
    [[nodiscard]] bool GameInit();
    void RevealAll();

    float brushSize_ = 100;
};

}  // namespace veyra
