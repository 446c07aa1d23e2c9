/*
 * Composes a frame on the CPU: a buffer of float colours starts black, is painted over in passes
 * (camera backgrounds, underlay pictures, canvas trees) and is converted to 8-bit colours at the
 * end. Each pass goes through Draw, which clips to the frame and blends over what is already
 * there. There is no depth buffer, so the order of the calls alone decides what covers what. The
 * call operator wraps CaptureFrame for the current world and turns a failure into a log line and
 * null.
 */
#include "platform/media/HeadlessFrameCapture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Material.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransformUtility.h"

namespace engine {

namespace {

struct Frame {
    int width;
    int height;
    std::vector<Color> pixels;  // row 0 at the bottom

    // Has no bounds check; Draw stays in range because Span clips its loops to the frame. With a
    // width of 4, (1, 2) is index 9.
    Color& At(int x, int y) {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// The pixel columns or rows [from, to) whose centres lie inside [lo, hi), clipped to [0, size).
void Span(float lo, float hi, int size, int& from, int& to) {
    // Pixel i has its centre at i + 0.5, so the first one inside is ceil(lo - 0.5). From 0.5 to
    // 2.5 this gives [0, 2): centre 0.5 counts, centre 2.5 does not. Two areas that share an edge
    // therefore neither both cover a pixel nor leave a gap between them.
    from = std::clamp(static_cast<int>(std::ceil(lo - 0.5f)), 0, size);
    to = std::clamp(static_cast<int>(std::ceil(hi - 0.5f)), 0, size);
}

// The result is opaque whatever the source's alpha, so the frame never gains see-through pixels.
Color Blend(Color dst, Color src) {
    const float a = std::clamp(src.a, 0.0f, 1.0f);
    return {src.r * a + dst.r * (1 - a), src.g * a + dst.g * (1 - a), src.b * a + dst.b * (1 - a), 1};
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Fills `area` with `tint`, times the pixels of `texture` over `uv` (texture pixels, lower-left
// origin) when there is a readable texture.
void Draw(Frame& frame, Rect area, Color tint, const Texture* texture, Rect uv) {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    Span(area.x, area.x + area.width, frame.width, x0, x1);
    Span(area.y, area.y + area.height, frame.height, y0, y1);
    const auto* pixels = dynamic_cast<const Texture2D*>(texture);
    // A null texture, or one that is not a Texture2D, leaves `pixels` null and the area is filled
    // with the plain tint. The size checks also protect the divisions by the area and the clamps
    // to width - 1 and height - 1 below.
    const bool sampled = pixels && pixels->width() > 0 && pixels->height() > 0 && area.width > 0 && area.height > 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Color c = tint;
            if (sampled) {
                // Measured at the pixel's centre: for an area at x = 10 that is 4 wide, pixel 11
                // gives u = 1.5 / 4 = 0.375, and a uv 8 texels wide from 0 then picks texel 3.
                const float u = (static_cast<float>(x) + 0.5f - area.x) / area.width;
                const float v = (static_cast<float>(y) + 0.5f - area.y) / area.height;
                const int tx = static_cast<int>(std::floor(uv.x + u * uv.width));
                const int ty = static_cast<int>(std::floor(uv.y + v * uv.height));
                // A uv that reaches outside the texture repeats its edge texels instead of
                // wrapping round.
                const int cx = std::clamp(tx, 0, pixels->width() - 1);
                const int cy = std::clamp(ty, 0, pixels->height() - 1);
                const Color32 p =
                    pixels->RawPixels()[static_cast<std::size_t>(cy) * static_cast<std::size_t>(pixels->width()) +
                                        static_cast<std::size_t>(cx)];
                c = Multiply(c, ToColor(p));
            }
            frame.At(x, y) = Blend(frame.At(x, y), c);
        }
    }
}

// A material the composer does not know is a pass the front end runs over the whole frame (the
// game's RGB shift): its image is not a picture, and a window never draws it as one. A dissolve
// is drawn whole until it has eaten the picture completely.
bool DrawnAsPicture(const Graphic& graphic) {
    const Material* material = graphic.material.get();
    if (!material || material->shaderName().empty()) return true;
    if (material->shaderName() == shaders::kDissolve) return material->GetFloat(shaders::kDissolveValue) < 1;
    return false;
}

void DrawGraphics(Frame& frame, const GameObject& object) {
    // Returning here, or at the canvas check below, drops the whole subtree. A missing screen
    // rectangle or a hidden image skips only the object's own picture, and its children are still
    // visited.
    if (!object.activeInHierarchy()) return;
    if (const auto* canvas = object.GetComponent<Canvas>(); canvas && !canvas->enabled()) return;
    if (const auto area = ScreenRect(object)) {
        if (const auto* image = object.GetComponent<Image>();
            image && image->isActiveAndEnabled() && DrawnAsPicture(*image)) {
            const Texture* texture = image->sprite ? image->sprite->texture().get() : nullptr;
            const Rect uv = image->sprite ? image->sprite->rect() : Rect{};
            Draw(frame, *area, image->EffectiveColor(), texture, uv);
        }
        if (const auto* raw = object.GetComponent<RawImage>();
            raw && raw->isActiveAndEnabled() && DrawnAsPicture(*raw)) {
            const Texture* texture = raw->texture.get();
            // The raw image's uvRect is in fractions of the texture while Draw expects texels: a
            // width of 0.5 on a 256 pixel texture becomes 128.
            Rect uv{};
            if (texture)
                uv = {raw->uvRect.x * static_cast<float>(texture->width()),
                      raw->uvRect.y * static_cast<float>(texture->height()),
                      raw->uvRect.width * static_cast<float>(texture->width()),
                      raw->uvRect.height * static_cast<float>(texture->height())};
            Draw(frame, *area, raw->EffectiveColor(), texture, uv);
        }
    }
    // Children come after their parent and so cover it, and later siblings cover earlier ones. A
    // nested canvas is drawn here, at its place in the tree; its own sorting order is not
    // consulted.
    for (std::size_t i = 0; i < object.childCount(); ++i) DrawGraphics(frame, object.GetChild(i));
}

}  // namespace

std::shared_ptr<Texture2D> HeadlessFrameCapture::operator()() const {
    World* world = World::Current();
    if (!world) return nullptr;
    auto frame = CaptureFrame(*world);
    if (!frame) {
        Log::Error("Screenshot: " + frame.message());
        return nullptr;
    }
    return std::shared_ptr<Texture2D>(std::move(*frame));
}

Expected<std::unique_ptr<Texture2D>> HeadlessFrameCapture::CaptureFrame(World& world) const {
    const Screen& screen = world.screen();
    if (screen.width() <= 0 || screen.height() <= 0) return Fail("the window has no size to capture");
    if (screen.width() > Texture2D::kMaxSize || screen.height() > Texture2D::kMaxSize)
        return Fail("the window is too large to capture (" + std::to_string(screen.width()) + "x" +
                    std::to_string(screen.height()) + ")");
    Frame frame{screen.width(), screen.height(),
                std::vector<Color>(static_cast<std::size_t>(screen.width()) * static_cast<std::size_t>(screen.height()),
                                   Color::Black())};

    std::vector<Camera*> cameras;
    for (Camera* camera : world.FindObjectsOfType<Camera>())
        if (camera->isActiveAndEnabled()) cameras.push_back(camera);
    // Cameras of equal depth keep the order in which the world returned them.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (const Camera* camera : cameras) {
        Color background = camera->backgroundColor;
        // Draw blends, so without full alpha a camera's background would let an earlier camera's
        // show through instead of replacing it.
        background.a = 1;
        Draw(frame, camera->pixelRect(), background, nullptr, {});
    }

    // The default underlay is an empty function, which tests false and must not be called. Layers
    // are drawn in the order given, later ones on top.
    if (underlay_)
        for (const Layer& layer : underlay_(world))
            if (layer.picture)
                Draw(frame, layer.area, Color::White(), layer.picture.get(),
                     {0, 0, static_cast<float>(layer.picture->width()), static_cast<float>(layer.picture->height())});

    std::vector<Canvas*> canvases;
    for (Canvas* canvas : world.FindObjectsOfType<Canvas>())
        if (canvas->isActiveAndEnabled() && canvas->isRootCanvas() && Canvas::IsShown(canvas->gameObject()))
            canvases.push_back(canvas);
    const auto layer = [](const Canvas* c) {
        const Camera* camera = c->renderCamera();
        // Tuples compare from left to right: a camera canvas at depth 5 with order 100 gives (0,
        // 5, 100), which sorts before an overlay's (1, 0, -1), so the overlay ends up on top.
        return std::make_tuple(camera ? 0 : 1, camera ? camera->depth : 0.0f, c->sortingOrder);
    };
    std::stable_sort(canvases.begin(), canvases.end(),
                     [&](const Canvas* a, const Canvas* b) { return layer(a) < layer(b); });
    for (const Canvas* canvas : canvases) DrawGraphics(frame, canvas->gameObject());

    auto texture = std::make_unique<Texture2D>(frame.width, frame.height);
    std::vector<Color32> out(frame.pixels.size());
    std::transform(frame.pixels.begin(), frame.pixels.end(), out.begin(), [](Color c) {
        c.a = 1;
        return ToColor32(c);
    });
    texture->SetPixels32(out);
    return texture;
}

}  // namespace engine
