#pragma once
// Draws what the engine's state says, generically: the story's stage (background and characters),
// then every UI canvas's graphics in the order taps are routed (overlay above camera canvases,
// camera depth, sorting order, tree order), then the screen effects. A new panel needs no drawing
// code: images (simple, nine-sliced, tiled, filled — radial fills included), raw images, text labels
// (wrapped, aligned, rich-text colour and size tags, revealed character by character) and whatever
// a widget is built from are drawn from their components.
//
// Textures are uploaded the first time they are drawn and again only when their update count
// moves, so a movie frame or a scratch-off surface costs one upload per changed frame.

#include <SDL.h>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "frontend/desktop/EffectState.h"
#include "platform/core/Math.h"
#include "platform/script/ui/ScreenAudit.h"
#include "platform/ui/RectTransformUtility.h"

namespace engine {
class GameObject;
class Graphic;
class Image;
class RawImage;
class Text;
class Texture;
class Texture2D;
class World;
}  // namespace engine

namespace veyra::desktop {

// Inline pictures of text (<sprite=N>, <sprite name=x>) are images/UI/TextSprites/<N or x>.png.
inline constexpr std::string_view kInlinePictures = "UI/TextSprites/";
// The file name a sprite tag names; empty for anything else and for a name that is not plain
// (letters, digits, '_' and '-' only).
[[nodiscard]] std::string InlinePictureName(std::string_view tag);

class FontLibrary;

class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, FontLibrary& fonts, std::string contentPath);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws one frame of the world into the renderer's current target, width × height pixels.
    // `effects`, when given, replaces what the engine's state says about the screen effects.
    void Draw(engine::World& world, int width, int height, const std::optional<EffectState>& effects = std::nullopt);

    // A digest of everything Draw reads: when two frames give the same digest, the second frame
    // would draw the same picture, so the window need not draw it.
    [[nodiscard]] std::uint64_t Digest(engine::World& world,
                                       const std::optional<EffectState>& effects = std::nullopt) const;

    // Each Draw fills `pictures` (when not null) with the pictures it drew and where, for the audit.
    void RecordPictures(std::vector<engine::DrawnPicture>* pictures) { recorded_ = pictures; }

    [[nodiscard]] std::size_t cachedTextures() const { return textures_.size(); }
    [[nodiscard]] std::size_t uploads() const { return uploads_; }
    // The text runs kept, and the pixels they hold.
    [[nodiscard]] std::size_t cachedRuns() const { return runs_.size(); }
    [[nodiscard]] std::size_t cachedRunBytes() const { return runBytes_; }

private:
    struct Item {
        bool overlay;
        float cameraDepth;
        int sortingOrder;
        std::size_t treeIndex;
        engine::GameObject* object;
        engine::Graphic* graphic;
        engine::UiSpace space;
        float canvasScale;
        std::optional<engine::Rect> clip;  // the masks above, screen pixels
    };
    struct Uploaded {
        std::weak_ptr<engine::Texture> texture;
        SDL_Texture* sdl = nullptr;
        std::uint64_t updateCount = 0;
        std::uint64_t lastUsed = 0;
        bool opaque = false;  // every pixel at full alpha, known at upload (the pixels may be freed after)
    };
    // A picture with a dissolve material: its pixels with those whose noise is under the value
    // taken out, remade when the value or the picture changes.
    struct Dissolved {
        std::weak_ptr<engine::Texture> texture;
        SDL_Texture* sdl = nullptr;
        std::uint64_t updateCount = 0;
        int step = -1;  // the value in 1/256ths the texture was made for
        std::vector<std::uint8_t> noise;
        std::uint64_t lastUsed = 0;
    };
    // A big picture drawn at another size than its own, scaled once into a texture of the drawn
    // size, so each frame copies it instead of filtering every pixel again (the software renderer
    // spends most of a frame scaling the background otherwise).
    struct Scaled {
        std::weak_ptr<engine::Texture> texture;
        SDL_Texture* sdl = nullptr;
        std::uint64_t updateCount = 0;
        std::uint64_t lastUsed = 0;
        bool opaque = false;
    };
    struct TextRun {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t lastUsed = 0;
        std::size_t bytes = 0;
        // Only ever drawn as the shown part of a line still revealing: the next frame shows a
        // longer part, so it goes as soon as a frame does not draw it.
        bool transient = false;
    };

    void Collect(engine::GameObject& object, const struct WalkState& above, std::vector<Item>& out) const;
    void DrawStage(engine::World& world);
    void RecordStage(std::string name, engine::Rect area, const engine::Texture& texture);
    void DrawItem(const Item& item);
    void DrawImage(const Item& item, engine::Image& image);
    void DrawOwnMesh(const Item& item, const engine::Graphic& graphic, const engine::Color& color);
    void DrawRawImage(const Item& item, engine::RawImage& raw);
    void DrawText(const Item& item, engine::Text& text);
    void DrawEffects(const EffectState& effects);

    // The screen rectangle (lower-left origin) as an SDL rectangle (upper-left origin).
    [[nodiscard]] SDL_FRect ToSdl(engine::Rect rect) const;
    // Limits drawing to a mask's rectangle (or lifts the limit), when it differs from the last;
    // false when the clip leaves no pixel to draw.
    bool SetClip(const std::optional<engine::Rect>& clip);
    [[nodiscard]] SDL_Texture* Upload(const std::shared_ptr<engine::Texture>& texture);
    // Draws the texture's `src` (SDL's rows) over `dst` with the colour and alpha set on `sdl`.
    void Copy(const std::shared_ptr<engine::Texture>& texture, SDL_Texture* sdl, const SDL_Rect* src,
              const SDL_FRect& dst);
    [[nodiscard]] SDL_Texture* UploadDissolved(const std::shared_ptr<engine::Texture>& texture, float value);
    [[nodiscard]] std::shared_ptr<engine::Texture> LoadPicture(const std::string& resourcePath,
                                                               const std::string& locale);
    // The picture of an inline <sprite…> tag (images/UI/TextSprites/<index or name>.png), or null.
    [[nodiscard]] std::shared_ptr<engine::Texture> InlinePicture(std::string_view tag);
    [[nodiscard]] TextRun* Run(const std::string& utf8, int pixels, bool transient);
    void Sweep();

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    std::string contentPath_;
    int width_ = 0;
    int height_ = 0;
    std::uint64_t frame_ = 0;
    std::size_t uploads_ = 0;
    std::unordered_map<const engine::Texture*, Uploaded> textures_;
    std::unordered_map<const engine::Texture*, Dissolved> dissolved_;
    std::unordered_map<std::string, Scaled> scaled_;
    std::shared_ptr<engine::Texture> blank_;  // what a dissolving colour block dissolves
    std::unordered_map<std::string, std::shared_ptr<engine::Texture>> pictures_;
    std::unordered_map<std::string, TextRun> runs_;
    std::size_t runBytes_ = 0;
    SDL_Texture* bloom_ = nullptr;
    SDL_Texture* frameCopy_ = nullptr;
    int frameCopyWidth_ = 0;
    int frameCopyHeight_ = 0;
    std::optional<engine::Rect> clip_;
    bool clipOpen_ = true;
    // The last walk's graphics and screen-effect images, kept to reuse their storage.
    mutable std::vector<Item> items_;
    mutable std::vector<const engine::Graphic*> screenEffects_;
    std::vector<engine::DrawnPicture>* recorded_ = nullptr;
};

}  // namespace veyra::desktop
