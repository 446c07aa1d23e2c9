/*
 * Draws one frame of a game world through SDL's 2D renderer: the stage pictures first, then the
 * interface graphics gathered by a recursive walk and sorted into layers, then effects over the
 * whole frame. Digest runs the same walk without drawing and hashes what it finds, so two moments
 * can be compared. SDL textures, pre-scaled copies, dissolved copies and text runs are cached,
 * stamped with the frame counter on use and let go by Sweep at the end of Draw. World rectangles
 * have y going up while SDL's goes down, so positions are flipped with the frame height that Draw
 * stores first.
 */
#include "frontend/desktop/SceneRenderer.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <tuple>

#include "frontend/desktop/FontLibrary.h"
#include "frontend/desktop/TextLayout.h"
#include "platform/core/FileIO.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/script/ResourceLoader.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/camera/CameraManager.h"
#include "platform/script/localization/LocalizationManager.h"
#include "platform/script/player/ScriptPlayer.h"
#include "platform/script/printers/RevealableText.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Material.h"
#include "platform/ui/Png.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RenderTexture.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture2D.h"
#include "platform/ui/VertexHelper.h"

namespace veyra::desktop {

// What the walk hands down from an object to its children. Collect changes its own copy, so
// siblings never see each other's changes.
struct WalkState {
    engine::UiSpace space;
    // False until the walk enters an enabled canvas. Objects above that point give no graphics,
    // but their children are still searched.
    bool underCanvas = false;
    // The canvas whose sorting order applies here: the root one, or the nearest nested one that
    // overrides sorting. It is set together with underCanvas, so it is not null wherever graphics
    // are collected.
    const engine::Canvas* layer = nullptr;
    // Null marks an overlay canvas, which sorts after all camera canvases.
    engine::Camera* camera = nullptr;
    // Taken from the root canvas only; a nested canvas does not change it. Sliced and tiled
    // pictures use it to size borders and tiles.
    float canvasScale = 1;
    // The intersection of all masks so far, in screen units. No value means unclipped, which is
    // different from an empty rectangle: that one hides the subtree.
    std::optional<engine::Rect> clip;
};

namespace {

// Textures and text runs not drawn for this many frames are let go.
constexpr std::uint64_t kKeepFrames = 120;
// Above this count Sweep looks through the runs at once instead of waiting for its periodic pass,
// and erases in the map's order until the count is back at the limit.
constexpr std::size_t kMaxRuns = 2048;
// Rendered text kept at most (the runs not drawn in the frame go first, the oldest first).
constexpr std::size_t kMaxRunBytes = 16u << 20;

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// How much a widget's own picture is tinted in each state, as a pressed button darkens.
float TintOf(engine::SelectionState state) {
    switch (state) {
        case engine::SelectionState::Highlighted: return 0.96f;
        case engine::SelectionState::Pressed: return 0.78f;
        // Same darkening as a pressed widget; ColorOf tells the two apart by also halving the
        // alpha of a disabled one.
        case engine::SelectionState::Disabled: return 0.78f;
        default: return 1.0f;
    }
}

// One FNV-style step, xor and then multiply, over a whole 64-bit word. Order counts: mixing a and
// then b gives another result than b and then a, so moved or swapped values change the digest.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) { return (h ^ v) * 0x100000001b3ull; }
// Hashes the exact bit pattern, so the smallest change of a float counts, and 0.0 differs from
// -0.0. With this overload beside the integer one, a plain int argument would be ambiguous, which
// is why callers cast to a 64-bit integer.
std::uint64_t Mix(std::uint64_t h, float v) {
    return Mix(h, static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v)));
}
std::uint64_t Mix(std::uint64_t h, const engine::Rect& r) { return Mix(Mix(Mix(Mix(h, r.x), r.y), r.width), r.height); }
std::uint64_t Mix(std::uint64_t h, const engine::Color& c) { return Mix(Mix(Mix(Mix(h, c.r), c.g), c.b), c.a); }
// The standard promises equal std::hash results only within one run of the program, so digests
// must not be stored and compared with those of a later run.
std::uint64_t Mix(std::uint64_t h, std::string_view s) {
    return Mix(h, static_cast<std::uint64_t>(std::hash<std::string_view>{}(s)));
}

// The colour a graphic is really drawn with: its effective colour times the tint of the first
// Selectable on the same object. White on a pressed button becomes 0.78 in each channel; on a
// disabled one alpha is halved too. Draw and Digest both use it, so a change of widget state also
// changes the digest.
engine::Color ColorOf(const engine::Graphic& graphic) {
    engine::Color color = graphic.EffectiveColor();
    for (const auto& c : graphic.gameObject().components())
        if (const auto* selectable = dynamic_cast<const engine::Selectable*>(c.get())) {
            const float tint = TintOf(selectable->currentSelectionState());
            color.r *= tint;
            color.g *= tint;
            color.b *= tint;
            if (selectable->currentSelectionState() == engine::SelectionState::Disabled) color.a *= 0.5f;
            break;
        }
    return color;
}

// The modulation stays on the SDL texture until it is set again, and cached textures are shared
// between items. Each draw therefore sets it anew, and Copy reads it back from the texture.
void SetMod(SDL_Texture* texture, const engine::Color& color) {
    SDL_SetTextureColorMod(texture, Byte(color.r), Byte(color.g), Byte(color.b));
    SDL_SetTextureAlphaMod(texture, Byte(color.a));
}

// A point on the rectangle's edge seen from `centre` in direction `angle` (radians, 0 = +x,
// counter-clockwise), for a radial fill's fan.
engine::Vec2 EdgePoint(engine::Rect r, engine::Vec2 centre, float angle) {
    // Follows the ray from the centre and takes the nearest side it meets. For a rectangle 10 wide
    // and 4 high at the origin with centre (5, 2), angle 0 gives t = 5 and the point (10, 2); a
    // quarter turn gives t = 2 and (5, 4).
    const float dx = std::cos(angle);
    const float dy = std::sin(angle);
    float t = std::numeric_limits<float>::infinity();
    if (dx > 1e-6f) t = std::min(t, (r.x + r.width - centre.x) / dx);
    // The small margin matters when the centre lies on a side: cos(pi/2) in floats is about -4e-8,
    // and without the margin the ray would meet the left side at distance 0 and the point would
    // collapse onto the centre.
    if (dx < -1e-6f) t = std::min(t, (r.x - centre.x) / dx);
    if (dy > 1e-6f) t = std::min(t, (r.y + r.height - centre.y) / dy);
    if (dy < -1e-6f) t = std::min(t, (r.y - centre.y) / dy);
    if (!std::isfinite(t)) t = 0;
    return {centre.x + dx * t, centre.y + dy * t};
}

}  // namespace

// A dissolve's noise: soft blobs of about eight pixels with a little grain on top, one value per
// pixel of the picture (0–255), the same for every frame so the picture is eaten away steadily.
std::vector<std::uint8_t> DissolveNoise(int w, int h) {
    // Turns two coordinates into a repeatable number from 0 to 1. It uses unsigned arithmetic,
    // where overflow wraps by definition, and no random state, so the same picture size gives the
    // same noise.
    const auto hash = [](std::uint32_t x, std::uint32_t y) {
        std::uint32_t v = x * 0x8da6b343u ^ y * 0xd8163841u;
        v ^= v >> 13;
        v *= 0x85ebca6bu;
        v ^= v >> 16;
        return static_cast<float>(v & 0xffffu) / 65535.0f;
    };
    constexpr int kCell = 8;
    // Both sizes must be positive, since a negative one would turn into a huge allocation when
    // cast. UploadDissolved checks this before it asks for noise.
    std::vector<std::uint8_t> noise(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int cx = x / kCell, cy = y / kCell;
            const float fx = static_cast<float>(x % kCell) / kCell, fy = static_cast<float>(y % kCell) / kCell;
            // The value at a corner of the current cell. Neighbouring cells ask for the same
            // corner coordinates, so the blobs continue across cell borders without a seam.
            const auto at = [&](int i, int j) {
                return hash(static_cast<std::uint32_t>(cx + i), static_cast<std::uint32_t>(cy + j));
            };
            // Smooths the position inside the cell so that its slope is zero at both ends, which
            // hides the cell grid: 0.25 becomes 0.0625 * 2.5 = 0.156, and 0.5 stays 0.5.
            const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
            const float top = at(0, 0) + (at(1, 0) - at(0, 0)) * sx;
            const float bottom = at(0, 1) + (at(1, 1) - at(0, 1)) * sx;
            const float blob = top + (bottom - top) * sy;
            // The offsets keep the grain from reading the same hash inputs as the blob corners
            // with small coordinates.
            const float grain = hash(static_cast<std::uint32_t>(x) + 7919u, static_cast<std::uint32_t>(y) + 104729u);
            // Four parts blob to one part grain: a blob of 0.5 with a grain of 1.0 gives 0.6,
            // stored as 153.
            const float v = std::clamp(blob * 0.8f + grain * 0.2f, 0.0f, 1.0f);
            noise[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(std::lround(v * 255));
        }
    return noise;
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, FontLibrary& fonts, std::string contentPath)
    : renderer_(renderer), fonts_(fonts), contentPath_(std::move(contentPath)) {}

// Must run while the SDL renderer still exists: SDL_DestroyRenderer frees that renderer's textures
// itself, and the pointers held here would then be dead. The renderer is not destroyed here.
SceneRenderer::~SceneRenderer() {
    for (auto& [key, entry] : textures_) SDL_DestroyTexture(entry.sdl);
    for (auto& [key, entry] : dissolved_) SDL_DestroyTexture(entry.sdl);
    for (auto& [key, entry] : scaled_) SDL_DestroyTexture(entry.sdl);
    for (auto& [key, run] : runs_) SDL_DestroyTexture(run.texture);
    if (bloom_) SDL_DestroyTexture(bloom_);
    if (frameCopy_) SDL_DestroyTexture(frameCopy_);
}

// Flips a rectangle from lower-left to upper-left terms: in a frame 720 high, y = 100 and height
// 50 give a top of 720 - 150 = 570. It relies on the height stored by the current Draw.
SDL_FRect SceneRenderer::ToSdl(engine::Rect r) const {
    return {r.x, static_cast<float>(height_) - (r.y + r.height), r.width, r.height};
}

// Returns whether anything can show through the clip; on false the caller has to skip its drawing.
// The last clip is remembered so that runs of items under one mask cost no SDL calls. Code that
// changes SDL's clip by other means must put it back, as Copy does, or this memory goes stale.
bool SceneRenderer::SetClip(const std::optional<engine::Rect>& clip) {
    if (clip == clip_) return clipOpen_;
    clip_ = clip;
    clipOpen_ = true;
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return true;
    }
    // Whole pixels that the rectangle covers at least half of, as a filled rectangle would be drawn.
    const int x0 = static_cast<int>(std::lround(clip->x)), x1 = static_cast<int>(std::lround(clip->x + clip->width));
    // Edges are rounded rather than sizes, so two clips that share an edge also share the pixel.
    // Edges at 10.4 and 20.6 become 10 and 21, 11 pixels, where rounding the width of 10.2 would
    // give 10.
    const int top = static_cast<int>(std::lround(static_cast<float>(height_) - (clip->y + clip->height)));
    const int bottom = static_cast<int>(std::lround(static_cast<float>(height_) - clip->y));
    const SDL_Rect r{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
    // SDL reads an empty clip as no clip at all; nothing is drawn through it instead.
    clipOpen_ = r.w > 0 && r.h > 0;
    // For an empty clip SDL keeps the rectangle it had, so drawing in spite of a false result
    // would show through the previous mask.
    if (clipOpen_) SDL_RenderSetClipRect(renderer_, &r);
    return clipOpen_;
}

// --- the walk ------------------------------------------------------------------------------------

void SceneRenderer::Collect(engine::GameObject& object, const WalkState& above, std::vector<Item>& out) const {
    // Returning before the recursion removes the whole subtree. The walk goes depth first with an
    // object's own graphics ahead of its children's, and it fills both the given list and
    // screenEffects_; callers clear both beforehand.
    if (!object.activeInHierarchy() || object.IsDestroyPending()) return;
    // One look at each component (the walk runs every frame for the digest, and a failed
    // dynamic_cast is the walk's main cost): graphics, the first live canvas, a mask.
    const engine::Canvas* canvas = nullptr;
    bool masked = false;
    bool anyGraphic = false;
    for (const auto& c : object.components()) {
        if (c->IsDestroyPending()) continue;
        // A graphic is taken to be neither canvas nor mask, which saves two failed casts for the
        // commonest components.
        if (dynamic_cast<engine::Graphic*>(c.get())) {
            anyGraphic = true;
            continue;
        }
        if (const auto* cv = dynamic_cast<const engine::Canvas*>(c.get())) {
            if (!cv->enabled()) return;  // a disabled canvas hides its subtree
            // With several enabled canvases on one object the first one counts.
            if (!canvas) canvas = cv;
        } else if (const auto* mask = dynamic_cast<const engine::RectMask*>(c.get()); mask && mask->enabled()) {
            masked = true;
        }
    }

    WalkState here = above;
    // Only the outermost canvas sets the space, camera and scale. Canvases below it are placed
    // like any other child.
    if (canvas && !above.underCanvas) {
        here.space = engine::RootCanvasSpace(*canvas);
        here.underCanvas = true;
        here.layer = canvas;
        here.camera = canvas->renderCamera();
        here.canvasScale = canvas->scaleFactor();
        // A canvas whose camera is set but not active shows nothing, nor does anything below it.
        // With no camera assigned the walk goes on.
        if (canvas->renderMode == engine::RenderMode::ScreenSpaceCamera)
            if (const engine::Camera* cam = canvas->worldCamera.get(); cam && !cam->isActiveAndEnabled()) return;
    } else if (above.underCanvas) {
        here.space = engine::ChildSpace(above.space, object);
        // The one thing a nested canvas can change is the sorting layer, and only if it asks to.
        if (canvas && canvas->overrideSorting) here.layer = canvas;
    }
    if (here.underCanvas) {
        if (masked) {
            const engine::Rect rect = engine::ScreenRect(here.space);
            // Done before the object's own graphics are collected, so a mask clips the graphics on
            // its own object as well as its children. Nested masks can only narrow the clip.
            here.clip = here.clip ? engine::RectMask::Intersect(*here.clip, rect) : rect;
        }
        // A mask squeezed to nothing hides everything below it.
        if (here.clip && (here.clip->width <= 0 || here.clip->height <= 0)) return;
        if (anyGraphic)
            for (const auto& c : object.components()) {
                auto* g = dynamic_cast<engine::Graphic*>(c.get());
                if (!g || !g->isActiveAndEnabled() || g->IsDestroyPending()) continue;
                // Such graphics are not drawn as pictures. They are set aside for ReadEffects,
                // which turns them into effects on the whole frame.
                if (IsScreenEffect(*g)) {
                    screenEffects_.push_back(g);
                    continue;
                }
                // The current list size serves as the tree index, so it grows in walk order and is
                // different for each item. Without a camera the depth is 0 and does not matter, as
                // the overlay flag is compared first.
                out.push_back({here.camera == nullptr, here.camera ? here.camera->depth : 0.0f,
                               here.layer->sortingOrder, out.size(), &object, g, here.space, here.canvasScale,
                               here.clip});
            }
    }
    // Children come after their parent's graphics and so are drawn over them when the sorting
    // orders are equal. The recursion also runs outside any canvas, because one may sit deeper in
    // the tree.
    for (std::size_t i = 0; i < object.childCount(); ++i) Collect(object.GetChild(i), here, out);
}

// Renders a whole frame from a black background up. Given effects take the place of those read
// from the world. The order inside matters: sizes and frame number first, as all coordinates and
// cache stamps depend on them, and Sweep last.
void SceneRenderer::Draw(engine::World& world, int width, int height, const std::optional<EffectState>& effects) {
    width_ = width;
    height_ = height;
    // Advanced before anything is drawn, so that everything used in this frame carries the new
    // number and Sweep can tell it from idle entries.
    ++frame_;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // The shared default for the rest of the frame: plain colour blocks are filled without setting
    // a mode, so code that changes it has to set it back to blending.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (recorded_) recorded_->clear();

    DrawStage(world);

    // A member list is reused to avoid a new allocation each frame. Digest uses the same one, so
    // its contents last only until the next call of either.
    std::vector<Item>& items = items_;
    items.clear();
    screenEffects_.clear();
    for (engine::GameObject* root : world.roots()) Collect(*root, WalkState{}, items);
    // Camera canvases first (by depth), overlays last; within a layer by sorting order, then tree order.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        // False sorts before true, which puts camera canvases under overlays. Among camera
        // canvases depth -1 is drawn before depth 0, so the greater depth ends up on top. The tree
        // index settles all remaining ties.
        return std::tie(a.overlay, a.cameraDepth, a.sortingOrder, a.treeIndex) <
               std::tie(b.overlay, b.cameraDepth, b.sortingOrder, b.treeIndex);
    });
    for (const Item& item : items) {
        // An item clipped to nothing is neither drawn nor recorded.
        if (!SetClip(item.clip)) continue;
        DrawItem(item);
        if (recorded_)
            if (auto picture = engine::ScreenAudit::PictureOf(*item.graphic, engine::ScreenRect(item.space)))
                recorded_->push_back(std::move(*picture));
    }
    // Effects cover the whole frame, and so do the stage pictures of the next one; a clip left by
    // the last item would cut them.
    SetClip(std::nullopt);

    DrawEffects(effects ? *effects : ReadEffects(world, &screenEffects_));
    Sweep();
}

// A hash over what the drawing depends on, for telling whether the picture would change. It holds
// object addresses and std::hash values, so it has meaning only within one run of the program.
std::uint64_t SceneRenderer::Digest(engine::World& world, const std::optional<EffectState>& effects) const {
    // The usual 64-bit starting value of FNV, to go with the multiplier in Mix.
    std::uint64_t h = 0xcbf29ce484222325ull;
    h = Mix(h, static_cast<std::uint64_t>(world.screen().width()));
    h = Mix(h, static_cast<std::uint64_t>(world.screen().height()));
    if (auto* player = engine::ScriptEngine::GetService<engine::ScriptPlayer>()) {
        const engine::StageState& stage = player->Stage();
        h = Mix(h, std::string_view(stage.background));
        for (const auto& c : stage.characters) {
            h = Mix(Mix(h, std::string_view(c.picture)), c.position);
            h = Mix(h, static_cast<std::uint64_t>(c.visible));
        }
    }
    // Overwrites the scratch lists of the last Draw. This does no harm between frames, as Draw
    // clears and refills them itself.
    std::vector<Item>& items = items_;
    items.clear();
    screenEffects_.clear();
    for (engine::GameObject* root : world.roots()) Collect(*root, WalkState{}, items);
    for (const Item& item : items) {
        // The address stands for the identity of the graphic: replacing one with an equal-looking
        // other changes the digest too, which costs at most a needless redraw.
        h = Mix(h, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(item.graphic)));
        h = Mix(h, engine::ScreenRect(item.space));
        h = Mix(h, ColorOf(*item.graphic));
        // Hashed by itself because DrawImage reads the angle from the transform, beside the screen
        // rectangle.
        h = Mix(h, item.object->transform().localEulerAngles.z);
        if (item.clip) h = Mix(h, *item.clip);
        // A dissolve's progress lives in these values, and nothing else hashed here would show it
        // moving.
        if (item.graphic->material)
            for (const auto& [name, value] : item.graphic->material->floats())
                h = Mix(Mix(h, std::string_view(name)), value);
        if (auto* image = dynamic_cast<engine::Image*>(item.graphic)) {
            h = Mix(h, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(image->sprite.get())));
            // The pointer stays the same when a texture's pixels are rewritten; the update count
            // is what reveals that.
            if (image->sprite && image->sprite->texture()) h = Mix(h, image->sprite->texture()->updateCount());
            h = Mix(Mix(h, image->fillAmount()), static_cast<std::uint64_t>(image->type));
        } else if (auto* raw = dynamic_cast<engine::RawImage*>(item.graphic)) {
            h = Mix(h, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(raw->texture.get())));
            if (raw->texture) h = Mix(h, raw->texture->updateCount());
            h = Mix(h, raw->uvRect);
        } else if (auto* text = dynamic_cast<engine::Text*>(item.graphic)) {
            h = Mix(Mix(h, std::string_view(text->text)), text->fontSize);
            h = Mix(h, static_cast<std::uint64_t>(text->alignment));
            // The full text stays in place while it is being revealed, so the hash of the text
            // alone would miss each step.
            if (auto* reveal = item.object->GetComponent<engine::RevealableText>())
                h = Mix(h, static_cast<std::uint64_t>(reveal->RevealedCount()));
        }
    }
    return Mix(h, DigestOf(effects ? *effects : ReadEffects(world, &screenEffects_)));
}

// --- the stage -------------------------------------------------------------------------------------

std::shared_ptr<engine::Texture> SceneRenderer::LoadPicture(const std::string& resourcePath,
                                                            const std::string& locale) {
    // The locale is part of the key because one path may lead to a different file in each
    // language. Sweep does not touch pictures_, so a decoded picture outlives its SDL copy and can
    // be uploaded again later.
    const std::string key = locale + "|" + resourcePath;
    if (const auto it = pictures_.find(key); it != pictures_.end()) return it->second;
    engine::ResourceLoader loader(contentPath_, "images", {".png"});
    loader.SetLocale(locale);
    std::shared_ptr<engine::Texture> texture;
    const auto file = loader.Resolve(resourcePath);
    if (file) {
        // If the file is found but gives no bytes, the result is null with no message here; the
        // two messages below cover failed decoding and a path that cannot be resolved.
        if (const auto bytes = engine::FileIO::ReadBytes(file->string())) {
            if (auto decoded = engine::LoadPNG(*bytes, file->string()))
                texture = std::move(decoded).value();
            else
                engine::Log::Error("Window: the picture '" + resourcePath + "' cannot be read: " + decoded.message());
        }
    } else {
        engine::Log::Error("Window: the picture '" + resourcePath + "' cannot be shown: " + file.message());
    }
    pictures_.emplace(key, texture);  // a failure is remembered too, so it is said once
    return texture;
}

// Reads the picture name out of a sprite tag, or gives an empty string for anything it does not
// accept. For <sprite name="star"> the text after the equals sign is "star" in quotes, and the
// quotes are then removed; <sprite=3> gives 3.
std::string InlinePictureName(std::string_view tag) {
    // <sprite=N>, <sprite name=x>, <sprite name="x">: the index or the name, else nothing.
    if (tag.size() < 3 || tag.front() != '<' || tag.back() != '>') return {};
    std::string_view inside = tag.substr(1, tag.size() - 2);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    if (inside.rfind("sprite", 0) != 0) return {};
    inside.remove_prefix(6);
    const auto eq = inside.find('=');
    if (eq == std::string_view::npos) return {};
    // Everything up to the first equals sign is ignored and everything after it is the value. A
    // second attribute after a quoted name therefore leaves the quotes in place, and the character
    // check then rejects the tag.
    std::string_view value = inside.substr(eq + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    // Quotes are removed only as a matching pair. A single one stays and fails the check below.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    // Only a plain file name: a tag in a line of the story never reaches outside the folder.
    for (const char c : value)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return {};
    // An empty value, as in <sprite=>, passes the loop and comes out empty, which the caller reads
    // as no picture.
    return std::string(value);
}

// Finds the picture for a sprite tag in a line of text. Null means that DrawText should use its
// placeholder.
std::shared_ptr<engine::Texture> SceneRenderer::InlinePicture(std::string_view tag) {
    const std::string name = InlinePictureName(tag);
    if (name.empty()) return nullptr;
    // Shares the map with LoadPicture; the prefix keeps the two kinds of key apart. No locale is
    // set or stored, so one picture serves all languages.
    const std::string key = "inline|" + name;
    if (const auto it = pictures_.find(key); it != pictures_.end()) return it->second;
    // Quietly absent: a story may use sprites its content has no picture for (a square stands in).
    std::shared_ptr<engine::Texture> texture;
    engine::ResourceLoader loader(contentPath_, "images", {".png"});
    if (const auto file = loader.Resolve(std::string(kInlinePictures) + name))
        if (const auto bytes = engine::FileIO::ReadBytes(file->string())) {
            if (auto decoded = engine::LoadPNG(*bytes))
                texture = std::move(decoded).value();
            else
                engine::Log::Error("Window: the inline picture '" + name + "' cannot be read: " + decoded.message());
        }
    // A null result is stored as well, so a missing picture costs one search of the disk and not
    // one for each draw.
    pictures_.emplace(key, texture);
    return texture;
}

// Draws the background and characters under all interface graphics, straight from the script
// player's state and without going through the object tree. Without a player, or with an empty
// stage, the black clear stays visible.
void SceneRenderer::DrawStage(engine::World& world) {
    auto* player = engine::ScriptEngine::GetService<engine::ScriptPlayer>();
    if (!player) return;
    const engine::StageState& stage = player->Stage();
    if (stage.background.empty() && stage.characters.empty()) return;
    std::string locale;
    if (auto* localization = engine::ScriptEngine::GetService<engine::LocalizationManager>())
        locale = localization->SelectedLocale();

    // The stage is a 16:9 picture: through the UI camera's viewport when there is one (screen
    // fitting letterboxes it), else as large as fits the window, centred.
    engine::Rect area{0, 0, static_cast<float>(world.screen().width()), static_cast<float>(world.screen().height())};
    if (auto* cameras = engine::ScriptEngine::GetService<engine::CameraManager>())
        if (const engine::Camera* camera = cameras->UICamera(); camera && camera->isActiveAndEnabled())
            area = camera->pixelRect();
    const float aspect = 16.0f / 9.0f;
    engine::Rect stageRect = area;
    // The greatest height of 1 in the divisor avoids a division by zero. An area of 2000 by 900
    // has a ratio of 2.22, over 1.78, so the stage becomes 1600 wide and starts at x = 200; 1200
    // by 900 becomes 675 high and starts at y = 112.5.
    if (area.width / std::max(area.height, 1.0f) > aspect) {
        stageRect.width = area.height * aspect;
        stageRect.x = area.x + (area.width - stageRect.width) / 2;
    } else {
        stageRect.height = area.width / aspect;
        stageRect.y = area.y + (area.height - stageRect.height) / 2;
    }
    // Screen pixels per stage pixel: on a stage 720 high this is 0.667, and a picture of 300 by
    // 900 is drawn 200 by 600.
    const float unit = stageRect.height / 1080.0f;

    if (!stage.background.empty())
        if (auto texture = LoadPicture(stage.background, locale))
            if (SDL_Texture* sdl = Upload(texture)) {
                // Clears any tint that an earlier draw of the same cached texture has left on it.
                SetMod(sdl, engine::Color::White());
                const SDL_FRect dst = ToSdl(stageRect);
                Copy(texture, sdl, nullptr, dst);
                RecordStage("the stage background " + stage.background, stageRect, *texture);
            }
    // Drawn in list order, so a later character covers an earlier one. One that cannot be loaded
    // or uploaded is skipped without affecting the rest.
    for (const auto& character : stage.characters) {
        if (!character.visible || character.picture.empty()) continue;
        auto texture = LoadPicture(character.picture, locale);
        if (!texture) continue;
        SDL_Texture* sdl = Upload(texture);
        if (!sdl) continue;
        // Pictures are drawn at their pixel size on the 1080-high stage, standing on its bottom edge.
        const float w = static_cast<float>(texture->width()) * unit;
        const float h = static_cast<float>(texture->height()) * unit;
        // The position is the fraction of the stage width at which the picture's middle stands.
        // With a stage 1600 wide at x = 200, position 0.5 and a picture 300 wide, the left edge is
        // 200 + 800 - 150 = 850.
        const engine::Rect rect{stageRect.x + stageRect.width * character.position - w / 2, stageRect.y, w, h};
        SetMod(sdl, engine::Color::White());
        const SDL_FRect dst = ToSdl(rect);
        Copy(texture, sdl, nullptr, dst);
        RecordStage("the stage character " + character.picture, rect, *texture);
    }
}

// Notes a stage picture for the recorder, with its screen area and its source size in pixels.
// Callers use it only after a successful upload, so missing pictures are not listed.
void SceneRenderer::RecordStage(std::string name, engine::Rect area, const engine::Texture& texture) {
    if (!recorded_) return;
    engine::DrawnPicture picture;
    picture.name = std::move(name);
    picture.area = area;
    picture.sourceWidth = static_cast<float>(texture.width());
    picture.sourceHeight = static_cast<float>(texture.height());
    recorded_->push_back(std::move(picture));
}

// --- graphics ------------------------------------------------------------------------------------

void SceneRenderer::DrawItem(const Item& item) {
    // Picks the drawing method by the graphic's real type. A graphic of another kind draws
    // nothing.
    if (auto* image = dynamic_cast<engine::Image*>(item.graphic)) {
        DrawImage(item, *image);
    } else if (auto* raw = dynamic_cast<engine::RawImage*>(item.graphic)) {
        DrawRawImage(item, *raw);
    } else if (auto* text = dynamic_cast<engine::Text*>(item.graphic)) {
        DrawText(item, *text);
    }
}

// Draws a graphic that builds its own triangles. Only the vertex positions and indices are used:
// the whole mesh gets the one given colour and no texture.
void SceneRenderer::DrawOwnMesh(const Item& item, const engine::Graphic& graphic, const engine::Color& color) {
    engine::VertexHelper mesh;
    graphic.PopulateMesh(mesh);
    // Mesh positions are measured from the pivot; the space maps points from the lower-left corner.
    const engine::Vec2 pivot = item.object->rectTransform().pivot * item.space.size;
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(mesh.vertices().size());
    for (const engine::UIVertex& v : mesh.vertices()) {
        const float x = item.space.origin.x + (v.position.x + pivot.x) * item.space.scale.x;
        const float y = item.space.origin.y + (v.position.y + pivot.y) * item.space.scale.y;
        SDL_Vertex out{};
        out.position = {x, static_cast<float>(height_) - y};
        out.color = {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
        vertices.push_back(out);
    }
    const auto& indices = mesh.indices();
    for (const int index : indices)
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) return;  // a malformed mesh draws nothing
    // Checked after the index test, so SDL gets a call only when there is something to draw and
    // each index points at a vertex.
    if (vertices.empty() || indices.empty()) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

// Draws an image in one of several ways: its own mesh, a nine-part slice, tiles, a partial fill, a
// rotated copy or a plain one. The first half settles the SDL texture, the source rectangle and
// the target rectangle; each mode after that returns when it is done, so the order of the tests
// decides which one applies.
void SceneRenderer::DrawImage(const Item& item, engine::Image& image) {
    const engine::Color color = ColorOf(image);
    if (color.a <= 0) return;
    engine::Rect rect = engine::ScreenRect(item.space);
    if (rect.width <= 0 || rect.height <= 0) return;
    if (image.BuildsOwnMesh()) {
        DrawOwnMesh(item, image, color);
        return;
    }
    SDL_Texture* sdl = nullptr;
    engine::Rect src{0, 0, 1, 1};
    float texHeight = 1;
    // A dissolve material eats the picture (or the colour block) away by its value.
    const bool dissolving = image.material && image.material->shaderName() == engine::shaders::kDissolve;
    const float dissolve = dissolving ? image.material->GetFloat(engine::shaders::kDissolveValue) : 0;
    // At 1 or more nothing of the picture is left, so no texture work is done at all.
    if (dissolving && dissolve >= 1) return;
    // A plain block has no pixels to eat away, so a white 128 by 128 texture, made once and
    // shared, takes its place. The colour modulation then gives it the block's colour.
    if (dissolving && dissolve > 0 && !(image.sprite && image.sprite->texture())) {
        if (!blank_) {
            auto blank = std::make_shared<engine::Texture2D>(128, 128);
            blank->SetPixels32(std::vector<engine::Color32>(128 * 128, engine::Color32{255, 255, 255, 255}));
            blank->Apply();
            blank_ = blank;
        }
        sdl = UploadDissolved(blank_, dissolve);
        if (!sdl) return;
        src = {0, 0, 128, 128};
        texHeight = 128;
    } else if (image.sprite && image.sprite->texture()) {
        // At a value of 0 the ordinary upload is used, so a waiting dissolve material costs
        // nothing extra.
        sdl = dissolving && dissolve > 0 ? UploadDissolved(image.sprite->texture(), dissolve)
                                         : Upload(image.sprite->texture());
        if (!sdl) return;
        // The sprite's part of its texture, in pixels from the lower left; several sprites may
        // share one texture.
        src = image.sprite->rect();
        texHeight = static_cast<float>(image.sprite->texture()->height());
        // Shrinks the target inside its box and centres it. A source of 100 by 50 in a box of 300
        // by 100 has ratio 2 against 3, so the width becomes 200 and x moves by 50. Sliced images
        // are left out, since their borders already keep them from being distorted.
        if (image.preserveAspect && src.height > 0 && image.type != engine::ImageType::Sliced) {
            const float aspect = src.width / src.height;
            if (rect.width / rect.height > aspect) {
                const float w = rect.height * aspect;
                rect.x += (rect.width - w) / 2;
                rect.width = w;
            } else {
                const float h = rect.width / aspect;
                rect.y += (rect.height - h) / 2;
                rect.height = h;
            }
        }
    }
    // Texture rectangles (lower-left origin, rows going up) in SDL's upper-left terms.
    const auto srcRect = [&](engine::Rect r) {
        // In a texture 256 high, a part at y = 0 with height 64 starts at row 192 in SDL's terms.
        // The texture height is captured by reference, so it must have its final value before this
        // is called.
        return SDL_Rect{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(texHeight - (r.y + r.height))),
                        static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height))};
    };
    // Draws one piece, textured or in plain colour. Pieces with no area are dropped here, so the
    // slice, tile and fill code need not test for them.
    const auto blit = [&](engine::Rect s, engine::Rect d) {
        if (d.width <= 0 || d.height <= 0) return;
        const SDL_FRect dst = ToSdl(d);
        if (!sdl) {
            // Blending comes from the renderer's draw mode, which the rest of the code leaves set
            // to blend.
            SDL_SetRenderDrawColor(renderer_, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
            SDL_RenderFillRectF(renderer_, &dst);
            return;
        }
        if (s.width <= 0 || s.height <= 0) return;
        const SDL_Rect sr = srcRect(s);
        SDL_RenderCopyF(renderer_, sdl, &sr, &dst);
    };
    // Set once for all the pieces that follow; blit does not set it again.
    if (sdl) SetMod(sdl, color);

    // In degrees, and used only by the simple drawing at the end: the sliced and filled modes
    // return before it is looked at.
    const float angle = item.object->transform().localEulerAngles.z;
    if (image.type == engine::ImageType::Sliced && image.sprite) {
        const engine::SpriteBorder b = image.sprite->border();
        // Borders keep their pixel size at the reference pixels per unit, scaled with the canvas.
        const float k = item.canvasScale * engine::Sprite::kReferencePixelsPerUnit / image.sprite->pixelsPerUnit();
        // On a canvas scaled by 2, with a sprite at the reference pixels per unit, a 10-pixel
        // border takes 20 screen pixels however large the image is.
        float l = b.left * k, r = b.right * k, bo = b.bottom * k, t = b.top * k;
        // A rectangle smaller than its borders shrinks them proportionally.
        if (l + r > rect.width && l + r > 0) {
            // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each. The middle
            // column is then 0 wide and blit drops it.
            const float f = rect.width / (l + r);
            l *= f;
            r *= f;
        }
        if (bo + t > rect.height && bo + t > 0) {
            const float f = rect.height / (bo + t);
            bo *= f;
            t *= f;
        }
        // Four cut lines on each axis, in the source and on the screen, make a grid of nine cells.
        // The source cuts use the unscaled border, so a border that was shrunk on screen still
        // shows all its pixels.
        const float sx[4] = {src.x, src.x + b.left, src.x + src.width - b.right, src.x + src.width};
        const float sy[4] = {src.y, src.y + b.bottom, src.y + src.height - b.top, src.y + src.height};
        const float dx[4] = {rect.x, rect.x + l, rect.x + rect.width - r, rect.x + rect.width};
        const float dy[4] = {rect.y, rect.y + bo, rect.y + rect.height - t, rect.y + rect.height};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                // Without the centre only the frame is drawn, and what lies below shows through
                // the middle.
                if (i == 1 && j == 1 && !image.fillCenter) continue;
                blit({sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]},
                     {dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]});
            }
        return;
    }
    if (image.type == engine::ImageType::Tiled && sdl) {
        const float k = item.canvasScale * engine::Sprite::kReferencePixelsPerUnit / image.sprite->pixelsPerUnit();
        const float tw = src.width * k, th = src.height * k;
        // Tiles narrower or lower than one pixel are not drawn, which also keeps the loops from
        // running almost without end.
        if (tw >= 1 && th >= 1)
            for (float y = rect.y; y < rect.y + rect.height; y += th)
                for (float x = rect.x; x < rect.x + rect.width; x += tw) {
                    // The last tile of a row or column is cut, not squeezed: with 16 pixels left
                    // of a 64-pixel tile, a quarter of the source width is drawn. Tiles start at
                    // the lower left, so the cuts fall on the right and at the top.
                    const float w = std::min(tw, rect.x + rect.width - x), h = std::min(th, rect.y + rect.height - y);
                    blit({src.x, src.y, src.width * w / tw, src.height * h / th}, {x, y, w, h});
                }
        return;
    }
    if (image.type == engine::ImageType::Filled) {
        const float amount = image.fillAmount();
        if (amount <= 0) return;
        using engine::FillMethod;
        // Source and target shrink by the same share, so the picture is uncovered in place rather
        // than squeezed. At 0.25 a box 200 wide shows its first 50 pixels, or the last 50 from the
        // far side, where both rectangles move by 150.
        if (image.fillMethod == FillMethod::Horizontal || image.fillMethod == FillMethod::Vertical) {
            const bool horizontal = image.fillMethod == FillMethod::Horizontal;
            const bool fromFar = image.fillOrigin == 1;  // right or top
            engine::Rect s = src, d = rect;
            if (horizontal) {
                s.width *= amount;
                d.width *= amount;
                if (fromFar) {
                    s.x = src.x + src.width - s.width;
                    d.x = rect.x + rect.width - d.width;
                }
            } else {
                s.height *= amount;
                d.height *= amount;
                if (fromFar) {
                    s.y = src.y + src.height - s.height;
                    d.y = rect.y + rect.height - d.height;
                }
            }
            blit(s, d);
            return;
        }
        // Radial fills: a fan of triangles from the centre (360), an edge's middle (180) or a corner
        // (90), sweeping amount × the method's angle from the origin side.
        const float pi = std::numbers::pi_v<float>;
        engine::Vec2 centre = rect.center();
        float start = 0, sweep = 0;
        if (image.fillMethod == FillMethod::Radial360) {
            const float starts[4] = {-pi / 2, 0, pi / 2, pi};  // bottom, right, top, left
            // Origins outside the four sides are clamped so that they cannot read past the table.
            start = starts[std::clamp(image.fillOrigin, 0, 3)];
            sweep = 2 * pi;
        } else if (image.fillMethod == FillMethod::Radial180) {
            // Bottom, left, top, right: the centre is that edge's middle, the sweep starts along it.
            const int o = std::clamp(image.fillOrigin, 0, 3);
            const engine::Vec2 centres[4] = {{rect.center().x, rect.y},
                                             {rect.x, rect.center().y},
                                             {rect.center().x, rect.y + rect.height},
                                             {rect.x + rect.width, rect.center().y}};
            const float starts[4] = {pi, pi / 2, 0, -pi / 2};
            centre = centres[o];
            start = starts[o];
            sweep = pi;
        } else {
            const int o = std::clamp(image.fillOrigin, 0, 3);  // bottom-left, top-left, top-right, bottom-right
            const engine::Vec2 corners[4] = {{rect.x, rect.y},
                                             {rect.x, rect.y + rect.height},
                                             {rect.x + rect.width, rect.y + rect.height},
                                             {rect.x + rect.width, rect.y}};
            const float starts[4] = {pi / 2, 0, -pi / 2, pi};
            centre = corners[o];
            start = starts[o];
            sweep = pi / 2;
        }
        // Clockwise is a decreasing angle with y going up. A 180 or 90 fill starts on the side that
        // sweeps into the rectangle: clockwise from the start above, anticlockwise from the far side.
        const float direction = image.fillClockwise ? -1.0f : 1.0f;
        // The sweep has to cover the same part of the rectangle in both directions. For the
        // bottom-left corner, clockwise runs from pi/2 down to 0; anticlockwise starts at pi/2 -
        // pi/2 = 0 and runs up to pi/2.
        if (image.fillMethod != FillMethod::Radial360 && !image.fillClockwise) start -= sweep;
        const float total = sweep * amount;
        // A quarter fill uses 16 steps and a full one 64; very small amounts still get 4, so the
        // moving edge stays smooth.
        const int steps = std::max(4, static_cast<int>(64 * amount));
        std::vector<SDL_Vertex> vertices;
        const auto vertex = [&](engine::Vec2 p) {
            SDL_Vertex v{};
            v.position = {p.x, static_cast<float>(height_) - p.y};
            v.color = {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
            // The place inside the rectangle, 0 to 1 on each axis, picks the matching place in the
            // source. The picture therefore stays still while the fan opens over it.
            const float u = rect.width > 0 ? (p.x - rect.x) / rect.width : 0;
            const float w = rect.height > 0 ? (p.y - rect.y) / rect.height : 0;
            if (sdl) {
                const float tw = static_cast<float>(image.sprite->texture()->width());
                v.tex_coord = {(src.x + u * src.width) / tw, (texHeight - (src.y + w * src.height)) / texHeight};
            }
            return v;
        };
        engine::Vec2 previous = EdgePoint(rect, centre, start);
        for (int i = 1; i <= steps; ++i) {
            const float a = start + direction * total * static_cast<float>(i) / static_cast<float>(steps);
            const engine::Vec2 next = EdgePoint(rect, centre, a);
            // A corner between two samples keeps the fan's outline on the rectangle.
            const float a0 = start + direction * total * static_cast<float>(i - 1) / static_cast<float>(steps);
            const engine::Vec2 corners[4] = {{rect.x, rect.y},
                                             {rect.x + rect.width, rect.y},
                                             {rect.x + rect.width, rect.y + rect.height},
                                             {rect.x, rect.y + rect.height}};
            // When no corner lies between the two samples this stays equal to the previous point,
            // and the first of the two triangles below is dropped as empty.
            engine::Vec2 middle = previous;
            for (const auto& corner : corners) {
                const float ca = std::atan2(corner.y - centre.y, corner.x - centre.x);
                // atan2 gives angles from -pi to pi, but a sweep may run past that range. Starting
                // at pi and going anticlockwise, a lower-left corner at -3pi/4 is met at 5pi/4,
                // which only the version with a full turn added can match.
                for (const float turn : {-2 * pi, 0.0f, 2 * pi}) {
                    const float c = ca + turn;
                    // The comparison is strict, so a corner that falls exactly on a sample is not
                    // put in a second time.
                    if ((direction > 0 && c > a0 && c < a) || (direction < 0 && c < a0 && c > a)) middle = corner;
                }
            }
            // One step gives up to two triangles: from the previous point to the corner, and from
            // the corner to the next point. Joining the samples directly would cut the corner off.
            for (const auto& [p0, p1] : {std::pair{previous, middle}, std::pair{middle, next}}) {
                if (p0.x == p1.x && p0.y == p1.y) continue;
                vertices.push_back(vertex(centre));
                vertices.push_back(vertex(p0));
                vertices.push_back(vertex(p1));
            }
            previous = next;
        }
        // With no index list SDL takes each three vertices as one triangle, and with no texture it
        // uses the vertex colours alone.
        SDL_RenderGeometry(renderer_, sdl, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
        return;
    }
    // Angles here grow counter-clockwise while SDL turns clockwise, hence the minus sign. With no
    // centre given SDL turns the picture around the middle of the target. Tiny angles are ignored
    // so that an unrotated picture can take the cached path below.
    if (std::abs(angle) > 0.01f && sdl) {
        const SDL_FRect dst = ToSdl(rect);
        const SDL_Rect sr = srcRect(src);
        SDL_RenderCopyExF(renderer_, sdl, &sr, &dst, -static_cast<double>(angle), nullptr, SDL_FLIP_NONE);
        return;
    }
    // Dissolving pictures stay out of the scaled cache: Copy recognises its entries by the source
    // texture and its update count, and neither changes as the dissolve moves on.
    if (sdl && !dissolving && rect.width > 0 && rect.height > 0 && src.width > 0 && src.height > 0) {
        const SDL_Rect sr = srcRect(src);
        Copy(image.sprite->texture(), sdl, &sr, ToSdl(rect));
        return;
    }
    // What is left is plain colour blocks and dissolving pictures.
    blit(src, rect);
}

// Draws a whole texture, or the part named by its uv rectangle, stretched over the target. Without
// a texture it fills the area with the colour.
void SceneRenderer::DrawRawImage(const Item& item, engine::RawImage& raw) {
    const engine::Color color = ColorOf(raw);
    if (color.a <= 0) return;
    const engine::Rect rect = engine::ScreenRect(item.space);
    SDL_FRect dst = ToSdl(rect);
    if (!raw.texture) {
        SDL_SetRenderDrawColor(renderer_, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
        SDL_RenderFillRectF(renderer_, &dst);
        return;
    }
    SDL_Texture* sdl = Upload(raw.texture);
    if (!sdl) return;
    SetMod(sdl, color);
    const float tw = static_cast<float>(raw.texture->width()), th = static_cast<float>(raw.texture->height());
    const engine::Rect uv = raw.uvRect;
    // The uv rectangle is in shares of the texture, measured from the lower left. For y = 0.5 and
    // height 0.5 on a texture 200 high the first row is (1 - 0.5 - 0.5) * 200 = 0, so the upper
    // half is shown.
    const SDL_Rect src{static_cast<int>(std::lround(uv.x * tw)),
                       static_cast<int>(std::lround((1 - uv.y - uv.height) * th)),
                       static_cast<int>(std::lround(uv.width * tw)), static_cast<int>(std::lround(uv.height * th))};
    Copy(raw.texture, sdl, &src, dst);
}

// Finds or makes the texture for a string at a pixel size. Glyphs are rendered in white and tinted
// when drawn, so one texture serves every colour and colour is not part of the key. The result
// belongs to runs_ and is null when the font, the rendering or the texture fails.
SceneRenderer::TextRun* SceneRenderer::Run(const std::string& utf8, int pixels, bool transient) {
    const std::string key = std::to_string(pixels) + "|" + utf8;
    if (auto it = runs_.find(key); it != runs_.end()) {
        it->second.lastUsed = frame_;
        // One request that is not transient makes the run lasting for good; a later transient
        // request cannot turn it back.
        it->second.transient = it->second.transient && transient;
        return &it->second;
    }
    TTF_Font* font = fonts_.AtSize(pixels);
    if (!font) return nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    TextRun run;
    run.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    run.width = surface->w;
    run.height = surface->h;
    run.lastUsed = frame_;
    // Four bytes for each pixel: a run of 400 by 40 counts as 64,000 bytes towards the limit that
    // Sweep keeps.
    run.bytes = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
    run.transient = transient;
    // Freed before the texture is checked, so a failed creation does not leak the surface.
    SDL_FreeSurface(surface);
    if (!run.texture) return nullptr;
    SDL_SetTextureBlendMode(run.texture, SDL_BLENDMODE_BLEND);
    // This total has to go up with each insertion and down with each removal, or Sweep's limit
    // would drift.
    runBytes_ += run.bytes;
    return &runs_.emplace(key, run).first->second;
}

// Lays the text out in label units, then draws it line by line in screen pixels. Each line is cut
// into runs of one style, each drawn from one cached texture, and sprites come in between as
// pictures. Only the positions are scaled to the screen, so lines break in the same places at any
// window size.
void SceneRenderer::DrawText(const Item& item, engine::Text& text) {
    const engine::Color base = ColorOf(text);
    // The negated comparison also rejects a font size that is not a number.
    if (base.a <= 0 || text.text.empty() || !(text.fontSize > 0)) return;
    const engine::Rect rect = engine::ScreenRect(item.space);
    const float local = item.space.scale.y != 0 ? std::abs(item.space.scale.y) : 1.0f;  // screen pixels per label unit

    const auto units = ParseStyled(text.text, text.richText, text.fontSize);
    const auto advance = [this](char32_t cp) { return fonts_.Advance(cp); };
    const std::optional<float> wrap =
        text.wordWrap && item.space.size.x > 0 ? std::optional(item.space.size.x) : std::nullopt;
    const auto lines = LayoutLines(units, text.fontSize, wrap, advance);

    // A revealing label lays out the whole line (so nothing reflows) but shows only its shown part.
    std::size_t shownUnits = units.size();
    // Counting units in the visible part with the same settings gives the number of leading units
    // to draw. Units rather than characters are counted, since the layout is indexed by them.
    if (auto* reveal = item.object->GetComponent<engine::RevealableText>()) {
        const std::string visible = reveal->VisibleText();
        shownUnits = ParseStyled(visible, text.richText, text.fontSize).size();
    }

    float total = 0;
    for (const auto& line : lines) total += line.height;
    // Alignments are numbered in rows of three: 5 gives column 2 and row 1, which is right and
    // middle.
    const int align = static_cast<int>(text.alignment);
    const int column = align % 3;    // left, centre, right
    const int row = align / 3;       // upper, middle, lower
    float y = rect.y + rect.height;  // top of the first line, screen units going up
    const float boxHeight = item.space.size.y;
    // With a box of 100, text of 60 and 2 pixels per unit, the first line moves down by 40 pixels.
    // Text higher than its box gives a negative value, so it overflows equally above and below.
    if (row == 1) y -= (boxHeight - total) / 2 * local;
    if (row == 2) y -= (boxHeight - total) * local;

    for (const auto& line : lines) {
        const float lineHeight = line.height * local;
        float x = rect.x;
        if (column == 1) x += (item.space.size.x - line.width) / 2 * local;
        if (column == 2) x += (item.space.size.x - line.width) * local;
        // This is the bottom edge of the line's box, not the baseline of the glyphs.
        const float baseline = y - lineHeight;
        std::size_t k = line.begin;
        while (k < line.end && k < shownUnits) {
            // A run: units of one style, drawn with one texture.
            const StyledUnit& first = units[k];
            std::size_t end = k;
            std::string utf8;
            float runWidth = 0;
            // Extends the run while scale and colour stay the same. A sprite ends it, and when the
            // first unit is itself a sprite the loop does not run, leaving end at k for the branch
            // below.
            while (end < line.end && end < shownUnits && units[end].scale == first.scale &&
                   units[end].color.has_value() == first.color.has_value() &&
                   (!first.color || (units[end].color->r == first.color->r && units[end].color->g == first.color->g &&
                                     units[end].color->b == first.color->b && units[end].color->a == first.color->a)) &&
                   !units[end].sprite && !first.sprite) {
                // A carriage return is kept from the font, which could draw a box for it.
                if (units[end].codePoint != U'\r')
                    utf8.append(text.text, units[end].byteBegin, units[end].byteEnd - units[end].byteBegin);
                // The position moves on by the layout's widths, not by the width of the rendered
                // texture, so that runs stay where the alignment and line breaks expect them.
                runWidth += UnitWidth(units[end], text.fontSize, advance);
                ++end;
            }
            if (first.sprite) {
                runWidth = UnitWidth(first, text.fontSize, advance);
                const std::string tag = text.text.substr(first.byteBegin, first.byteEnd - first.byteBegin);
                const auto picture = InlinePicture(tag);
                SDL_Texture* sdl = picture ? Upload(picture) : nullptr;
                if (sdl) {
                    // The picture fills its em box, its own shape kept, tinted like the glyphs.
                    const float box = runWidth * local;
                    const float aspect =
                        static_cast<float>(picture->width()) / static_cast<float>(std::max(1, picture->height()));
                    // The longer side fills the box: in a box of 40, a picture twice as wide as
                    // high is drawn 40 by 20 and one twice as high as wide 20 by 40, both centred.
                    const float w = aspect >= 1 ? box : box * aspect;
                    const float h = aspect >= 1 ? box / aspect : box;
                    SetMod(sdl, base);
                    Copy(picture, sdl, nullptr, ToSdl({x + (box - w) / 2, baseline + (lineHeight - h) / 2, w, h}));
                } else {
                    // A sprite with no picture: a quiet square keeps the line's rhythm.
                    const float side = runWidth * local * 0.8f;
                    // The square takes 0.8 of the width with 0.1 free on each side, so following
                    // text stands where it would with a picture.
                    const SDL_FRect box =
                        ToSdl({x + runWidth * local * 0.1f, baseline + (lineHeight - side) / 2, side, side});
                    SDL_SetRenderDrawColor(renderer_, Byte(base.r), Byte(base.g), Byte(base.b), Byte(base.a * 0.5f));
                    SDL_RenderFillRectF(renderer_, &box);
                }
                x += runWidth * local;
                ++k;
                continue;
            }
            // A colour from a tag replaces the label's colour, but its alpha is multiplied by the
            // label's, so coloured words fade with the rest: 0.5 in a label at 0.5 gives 0.25.
            const engine::Color color =
                first.color ? engine::Color{first.color->r, first.color->g, first.color->b, first.color->a * base.a}
                            : base;
            // Glyphs are rendered at their final size and not stretched afterwards: size 24 at
            // scale 1 with 1.5 pixels per unit asks for 36.
            const int pixels = static_cast<int>(std::lround(text.fontSize * first.scale * local));
            // The run is marked transient only when the reveal stops inside the line, because the
            // next step will replace it with a longer one. A run that reaches the end of the line
            // or of its style is kept for later frames.
            if (!utf8.empty() && pixels > 0)
                if (TextRun* run = Run(utf8, pixels, end < line.end && end == shownUnits)) {
                    SetMod(run->texture, color);
                    const float h = static_cast<float>(run->height);
                    // Each run sits on the line's bottom, centred in a line of its own size.
                    const float own = kLineHeight * text.fontSize * first.scale * local;
                    // With a line of 48 and a texture 40 high, 4 pixels are left free below and
                    // above. Runs of different sizes in one line thus share its bottom edge and
                    // not its middle.
                    const float top = baseline + own - (own - h) / 2;
                    const SDL_FRect dst{x, static_cast<float>(height_) - top, static_cast<float>(run->width), h};
                    SDL_RenderCopyF(renderer_, run->texture, nullptr, &dst);
                }
            x += runWidth * local;
            // The first unit matches itself, so end lies beyond k and the loop moves on.
            k = end;
        }
        y -= lineHeight;
    }
}

// --- effects -------------------------------------------------------------------------------------

void SceneRenderer::DrawEffects(const EffectState& effects) {
    // The steps build on each other in this order: channel shift, bloom, exposure, flash. The
    // flash comes last, so a full one covers everything with white.
    const bool shifted = effects.redOffset != 0 || effects.blueOffset != 0;
    // Reading the frame back is costly, so it is done only for the two effects that need the
    // finished picture as a source.
    const bool needsCopy = effects.bloom > 0 || shifted;
    if (needsCopy) {
        if (!frameCopy_ || frameCopyWidth_ != width_ || frameCopyHeight_ != height_) {
            if (frameCopy_) SDL_DestroyTexture(frameCopy_);
            // A streaming texture can be locked, which lets the frame be read straight into its
            // memory without a buffer in between.
            frameCopy_ =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
            frameCopyWidth_ = width_;
            frameCopyHeight_ = height_;
        }
        if (frameCopy_) {
            void* pixels = nullptr;
            int pitch = 0;
            if (SDL_LockTexture(frameCopy_, nullptr, &pixels, &pitch) == 0) {
                // The frame's own size: the window's back buffer may be larger for a frame while it
                // is being resized.
                const SDL_Rect frame{0, 0, width_, height_};
                SDL_RenderReadPixels(renderer_, &frame, SDL_PIXELFORMAT_ARGB8888, pixels, pitch);
                SDL_UnlockTexture(frameCopy_);
            }
        }
    }
    if (shifted && frameCopy_) {
        // The frame again channel by channel over black, added together, red and blue each shown
        // from its offset (a positive offset moves the channel left).
        const float w = static_cast<float>(width_);
        // An offset of 0.01 in a frame 1280 wide moves the channel 12.8 pixels to the left.
        const float redShift = -effects.redOffset * w;
        const float blueShift = -effects.blueOffset * w;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        // Where all three passes overlap, red, green and blue add up to the original colour over
        // black. At the side from which a channel has moved away, that channel is missing.
        SDL_SetTextureBlendMode(frameCopy_, SDL_BLENDMODE_ADD);
        SDL_SetTextureAlphaMod(frameCopy_, 255);
        const std::tuple<Uint8, Uint8, Uint8, float> channels[] = {
            {255, 0, 0, redShift}, {0, 255, 0, 0}, {0, 0, 255, blueShift}};
        for (const auto& [r, g, b, dx] : channels) {
            SDL_SetTextureColorMod(frameCopy_, r, g, b);
            const SDL_FRect dst{dx, 0, static_cast<float>(width_), static_cast<float>(height_)};
            SDL_RenderCopyF(renderer_, frameCopy_, nullptr, &dst);
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    // The source is still the copy taken before the channel shift, so the glow itself is not split
    // into colours.
    if (effects.bloom > 0 && frameCopy_) {
        // A small copy of the frame, scaled up smoothly and added back a few times slightly apart:
        // bright parts bleed into their surroundings. A sixteenth of the size keeps it cheap in the
        // software renderer.
        const int bw = std::max(1, width_ / 16), bh = std::max(1, height_ / 16);
        int qw = 0, qh = 0;
        // The size is asked from the texture itself; after a resize the old one is dropped and
        // made again at the new size.
        if (bloom_ && (SDL_QueryTexture(bloom_, nullptr, nullptr, &qw, &qh) != 0 || qw != bw || qh != bh)) {
            SDL_DestroyTexture(bloom_);
            bloom_ = nullptr;
        }
        if (!bloom_) {
            bloom_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, bw, bh);
            if (bloom_) SDL_SetTextureScaleMode(bloom_, SDL_ScaleModeLinear);
        }
        if (bloom_) {
            // The current target is remembered and put back, so the renderer also works when its
            // frame is itself drawn into a texture.
            SDL_Texture* target = SDL_GetRenderTarget(renderer_);
            SDL_SetRenderTarget(renderer_, bloom_);
            SDL_SetTextureScaleMode(frameCopy_, SDL_ScaleModeLinear);
            // Replaces last frame's contents outright. The mode and tint must be set here because
            // the channel shift leaves this texture adding and tinted blue.
            SDL_SetTextureBlendMode(frameCopy_, SDL_BLENDMODE_NONE);
            SDL_SetTextureColorMod(frameCopy_, 255, 255, 255);
            SDL_RenderCopy(renderer_, frameCopy_, nullptr, nullptr);
            SDL_SetRenderTarget(renderer_, target);
            SDL_SetTextureBlendMode(bloom_, SDL_BLENDMODE_ADD);
            // A bloom of 2 adds 0.3 of the blurred frame per copy, and four copies add up to 1.2
            // where they overlap.
            const float strength = std::clamp(effects.bloom * 0.15f, 0.0f, 1.0f);
            SDL_SetTextureColorMod(bloom_, Byte(strength), Byte(strength), Byte(strength));
            // A frame 1280 wide puts the copies 16 pixels off centre: left, right, up and down.
            const float reach = static_cast<float>(std::max(width_, height_)) / 80.0f;
            for (const auto& [dx, dy] : {std::pair{-reach, 0.0f}, {reach, 0.0f}, {0.0f, -reach}, {0.0f, reach}}) {
                const SDL_FRect dst{dx, dy, static_cast<float>(width_), static_cast<float>(height_)};
                SDL_RenderCopyF(renderer_, bloom_, nullptr, &dst);
            }
        }
    }
    if (effects.exposure > 1) {
        // Over-exposure adds light evenly: the frame heads towards white.
        const float add = std::clamp(effects.exposure - 1, 0.0f, 1.0f);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_ADD);
        SDL_SetRenderDrawColor(renderer_, Byte(add), Byte(add), Byte(add), 255);
        SDL_RenderFillRect(renderer_, nullptr);
    } else if (effects.exposure < 1) {
        // Multiplies the frame by the kept share: 0.5 halves every channel, and zero or less gives
        // black. At exactly 1 neither branch runs.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_MOD);
        const Uint8 keep = Byte(std::max(effects.exposure, 0.0f));
        SDL_SetRenderDrawColor(renderer_, keep, keep, keep, 255);
        SDL_RenderFillRect(renderer_, nullptr);
    }
    if (effects.flash > 0) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, 255, 255, 255, Byte(effects.flash));
        SDL_RenderFillRect(renderer_, nullptr);
    }
    // Puts back the mode that plain fills elsewhere rely on.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// --- textures ------------------------------------------------------------------------------------

SDL_Texture* SceneRenderer::Upload(const std::shared_ptr<engine::Texture>& texture) {
    // Gives the SDL copy of a texture, making or refreshing it only when needed. Null means there
    // is nothing to draw, so each caller checks. The returned texture belongs to the cache and
    // must not be destroyed by the caller.
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return nullptr;
    const auto* t2d = dynamic_cast<const engine::Texture2D*>(texture.get());
    const auto* rt = t2d ? nullptr : dynamic_cast<const engine::RenderTexture*>(texture.get());
    if (!t2d && !rt) return nullptr;

    // Keyed by address, with a weak reference beside it: the cache does not keep a texture alive,
    // and Sweep can see when it has gone.
    Uploaded& entry = textures_[texture.get()];
    // The same address for another texture (the first one was freed) counts as a new texture.
    if (entry.sdl && entry.texture.lock() != texture) {
        SDL_DestroyTexture(entry.sdl);
        entry = {};
    }
    entry.lastUsed = frame_;
    const int w = texture->width(), h = texture->height();
    // The usual way out: an unchanged texture costs a lookup and one comparison, and its pixels
    // are not touched.
    if (entry.sdl && entry.updateCount == texture->updateCount()) return entry.sdl;
    // Asked for only now: an uploaded picture's pixels may have been freed (see below).
    const std::vector<engine::Color32>* pixels = t2d ? &t2d->RawPixels() : &rt->pixels();
    // A pixel array that does not fit the size is not copied, as that would read past its end. The
    // previous upload goes on being shown, or null is returned if there was none.
    if (pixels->size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return entry.sdl;
    if (!entry.sdl) {
        // The rows are copied as raw bytes below, so this format has to match the way Color32 lies
        // in memory.
        entry.sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!entry.sdl) {
            textures_.erase(texture.get());
            return nullptr;
        }
        SDL_SetTextureBlendMode(entry.sdl, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.sdl, SDL_ScaleModeLinear);
        entry.texture = texture;
    }
    void* out = nullptr;
    int pitch = 0;
    // Copied row by row, both to turn the picture over and because SDL's pitch may be wider than a
    // row of pixels.
    if (SDL_LockTexture(entry.sdl, nullptr, &out, &pitch) == 0) {
        // Our textures keep row 0 at the bottom; SDL's at the top.
        const std::size_t row = static_cast<std::size_t>(w) * sizeof(engine::Color32);
        for (int y = 0; y < h; ++y)
            std::memcpy(
                static_cast<std::uint8_t*>(out) + static_cast<std::size_t>(pitch) * static_cast<std::size_t>(h - 1 - y),
                pixels->data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w), row);
        SDL_UnlockTexture(entry.sdl);
        ++uploads_;
    }
    entry.updateCount = texture->updateCount();
    // Remembered for Copy, which can leave out blending when no pixel lets the background through.
    entry.opaque = std::all_of(pixels->begin(), pixels->end(), [](const engine::Color32& p) { return p.a == 255; });
    // The screen's copy is SDL's now: a picture decoded from the content can be decoded again if
    // anything asks for its pixels (a dissolve needs them every step, so those stay).
    if (t2d && !dissolved_.contains(texture.get())) t2d->ReleasePixelsUntilNextUse();
    return entry.sdl;
}

// Draws a texture at the target size, going through a cached copy already scaled to that size when
// this pays. The tint is read from the SDL texture, so callers have to use SetMod before this.
// Such copies land on whole pixels, while direct draws keep fractions.
void SceneRenderer::Copy(const std::shared_ptr<engine::Texture>& texture, SDL_Texture* sdl, const SDL_Rect* src,
                         const SDL_FRect& dst) {
    const auto* t2d = dynamic_cast<const engine::Texture2D*>(texture.get());
    // The size in whole pixels decides: 300 by 200 is 60,000 pixels, under the 65,536 limit, and
    // is drawn directly, while 640 by 360 goes through the cache.
    const int w = static_cast<int>(std::lround(dst.w)), h = static_cast<int>(std::lround(dst.h));
    const int sw = src ? src->w : texture->width(), sh = src ? src->h : texture->height();
    // Only still pictures big enough for scaling to cost, drawn at another size; a movie's pictures
    // change every frame and gain nothing.
    if (!t2d || w * h < 256 * 256 || (w == sw && h == sh) || w > 8192 || h > 8192) {
        SDL_RenderCopyF(renderer_, sdl, src, &dst);
        return;
    }
    // Source part and target size belong to the key, so one picture shown at two sizes has two
    // copies. A picture that grows from frame to frame adds one for each new size, until Sweep
    // lets the idle ones go.
    const std::string key = std::to_string(reinterpret_cast<std::uintptr_t>(texture.get())) + "|" +
                            (src ? std::to_string(src->x) + "," + std::to_string(src->y) + "," + std::to_string(sw) +
                                       "," + std::to_string(sh)
                                 : std::string("all")) +
                            "|" + std::to_string(w) + "x" + std::to_string(h);
    Scaled& entry = scaled_[key];
    // Either the address now belongs to another texture or the pixels have changed; in both cases
    // the old copy is useless.
    if (entry.sdl && (entry.texture.lock() != texture || entry.updateCount != texture->updateCount())) {
        SDL_DestroyTexture(entry.sdl);
        entry = {};
    }
    entry.lastUsed = frame_;
    if (!entry.sdl) {
        entry.sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!entry.sdl) {
            scaled_.erase(key);
            // Without a target texture the picture is still drawn, only scaled anew each time.
            SDL_RenderCopyF(renderer_, sdl, src, &dst);
            return;
        }
        entry.texture = texture;
        entry.updateCount = texture->updateCount();
        // Upload has worked out whether the picture is opaque. If its entry is not found, the copy
        // counts as see-through, which costs only the blending.
        const auto uploaded = textures_.find(texture.get());
        entry.opaque = uploaded != textures_.end() && uploaded->second.opaque;
        // Scaled once, with the picture's own colours: the colour and alpha of each draw apply to the copy.
        Uint8 r = 255, g = 255, b = 255, a = 255;
        SDL_GetTextureColorMod(sdl, &r, &g, &b);
        SDL_GetTextureAlphaMod(sdl, &a);
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetTextureBlendMode(sdl, &mode);
        // The target and clip are noted before the switch and put back afterwards. SetClip skips
        // the SDL call when the clip is unchanged, so a clip lost here would stay lost for the
        // next items under the same mask.
        SDL_Texture* target = SDL_GetRenderTarget(renderer_);
        const bool clipped = SDL_RenderIsClipEnabled(renderer_);
        SDL_Rect clip{};
        SDL_RenderGetClipRect(renderer_, &clip);
        SDL_SetRenderTarget(renderer_, entry.sdl);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        // A tint left on would be baked into the copy and then applied a second time at each draw.
        SDL_SetTextureColorMod(sdl, 255, 255, 255);
        SDL_SetTextureAlphaMod(sdl, 255);
        // Pixels are taken over with their alpha as it is. Blending onto the clear target would
        // multiply the colours by alpha here and again at the draw, darkening soft edges.
        SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, sdl, src, nullptr);
        SDL_SetTextureColorMod(sdl, r, g, b);
        SDL_SetTextureAlphaMod(sdl, a);
        SDL_SetTextureBlendMode(sdl, mode);
        SDL_SetRenderTarget(renderer_, target);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        if (clipped) SDL_RenderSetClipRect(renderer_, &clip);
    }
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureColorMod(sdl, &r, &g, &b);
    SDL_GetTextureAlphaMod(sdl, &a);
    // Carries this draw's tint over to the copy, which may last have been drawn with another one.
    SDL_SetTextureColorMod(entry.sdl, r, g, b);
    SDL_SetTextureAlphaMod(entry.sdl, a);
    // An opaque picture drawn at full opacity covers what is below: a plain copy, no blending.
    SDL_SetTextureBlendMode(entry.sdl, entry.opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // The copy already has this size, so SDL moves pixels one to one.
    const SDL_Rect at{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)), w, h};
    SDL_RenderCopy(renderer_, entry.sdl, nullptr, &at);
}

// Gives the SDL copy of a texture with part of it dissolved away, value running from 0 for whole
// to 1 for gone. It has a cache of its own, so the same texture can be shown whole elsewhere in
// the frame.
SDL_Texture* SceneRenderer::UploadDissolved(const std::shared_ptr<engine::Texture>& texture, float value) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return nullptr;
    const auto* t2d = dynamic_cast<const engine::Texture2D*>(texture.get());
    const std::vector<engine::Color32>* pixels = t2d ? &t2d->RawPixels() : nullptr;
    if (const auto* rt = dynamic_cast<const engine::RenderTexture*>(texture.get())) pixels = &rt->pixels();
    const int w = texture->width(), h = texture->height();
    // Checked before the cache is touched, so an unusable texture leaves no empty entry behind.
    if (!pixels || pixels->size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return nullptr;
    Dissolved& entry = dissolved_[texture.get()];
    if (entry.sdl && entry.texture.lock() != texture) {
        SDL_DestroyTexture(entry.sdl);
        entry = {};
    }
    entry.lastUsed = frame_;
    // Progress is cut into 256 steps, so changes too small to see do not cause another upload: 0.5
    // is step 128, and 0.001 rounds to step 0, which leaves the picture as it is.
    const int step = std::clamp(static_cast<int>(std::lround(value * 256)), 0, 256);
    if (entry.sdl && entry.updateCount == texture->updateCount() && entry.step == step) return entry.sdl;
    if (!entry.sdl) {
        entry.sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!entry.sdl) {
            dissolved_.erase(texture.get());
            return nullptr;
        }
        SDL_SetTextureBlendMode(entry.sdl, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.sdl, SDL_ScaleModeLinear);
        entry.texture = texture;
        // Made once for each texture and kept. Holes then only grow as the value rises, instead of
        // jumping about between steps.
        entry.noise = DissolveNoise(w, h);
    }
    void* out = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(entry.sdl, nullptr, &out, &pitch) == 0) {
        // A pixel whose noise is at or under the threshold is gone; just above it, a thin glowing
        // rim where the picture is burning away.
        const int threshold = step;  // noise 0–255 against 0–256
        constexpr int kRim = 14;
        for (int y = 0; y < h; ++y) {
            // Rows are written from the bottom up, while pixels and noise share the unflipped
            // index, so the pattern stays fixed to the picture.
            auto* row = reinterpret_cast<engine::Color32*>(static_cast<std::uint8_t*>(out) +
                                                           static_cast<std::size_t>(pitch) *
                                                               static_cast<std::size_t>(h - 1 - y));
            const std::size_t base = static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
            for (int x = 0; x < w; ++x) {
                engine::Color32 p = (*pixels)[base + static_cast<std::size_t>(x)];
                const int n = entry.noise[base + static_cast<std::size_t>(x)];
                // At step 128, noise up to 127 is cleared, 128 to 141 becomes rim and 142 upwards
                // is untouched. At step 256 every noise value lies below, so nothing is left.
                if (threshold > 0 && n < threshold) {
                    p.a = 0;
                } else if (threshold > 0 && n < threshold + kRim) {
                    // The glow is strongest next to the hole: at step 128, noise 128 gives 14 *
                    // 255 / 14 = 255 and noise 141 gives 255 / 14 = 18.
                    const int k = (threshold + kRim - n) * 255 / kRim;  // 255 at the edge
                    // Mixes towards the colour 255, 176, 72 by k out of 255. Alpha is left alone,
                    // so see-through parts of the picture do not light up.
                    p.r = static_cast<std::uint8_t>((p.r * (255 - k) + 255 * k) / 255);
                    p.g = static_cast<std::uint8_t>((p.g * (255 - k) + 176 * k) / 255);
                    p.b = static_cast<std::uint8_t>((p.b * (255 - k) + 72 * k) / 255);
                }
                row[x] = p;
            }
        }
        SDL_UnlockTexture(entry.sdl);
        ++uploads_;
    }
    entry.updateCount = texture->updateCount();
    entry.step = step;
    return entry.sdl;
}

// Lets go of cached textures that are idle or whose source has gone. It must come after all
// drawing of the frame: entries used in it carry the current number and so have an age of 0.
void SceneRenderer::Sweep() {
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        // No entry is stamped later than the current frame, so the unsigned difference cannot
        // wrap.
        if (frame_ - it->second.lastUsed > kKeepFrames || it->second.texture.expired()) {
            SDL_DestroyTexture(it->second.sdl);
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = dissolved_.begin(); it != dissolved_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames || it->second.texture.expired()) {
            SDL_DestroyTexture(it->second.sdl);
            it = dissolved_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames || it->second.texture.expired()) {
            SDL_DestroyTexture(it->second.sdl);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    // A revealing line draws a longer part of itself every frame: each part is kept only while
    // drawn, else a line's reveal would hold a picture of every one of its beginnings.
    const bool overBudget = runBytes_ > kMaxRunBytes;
    // Old runs are looked for only every 60th frame, so an idle one may stay somewhat longer than
    // the limit. Having too many runs starts the search at once.
    const bool sweepAll = runs_.size() > kMaxRuns || frame_ % 60 == 0;
    for (auto it = runs_.begin(); it != runs_.end();) {
        const TextRun& run = it->second;
        const bool unused = run.lastUsed != frame_;
        // A transient run goes in the first frame that does not draw it. The count is read again
        // for each run, so removal for being too many stops as soon as the limit is met.
        if ((run.transient && unused) ||
            (sweepAll && (frame_ - run.lastUsed > kKeepFrames || runs_.size() > kMaxRuns))) {
            SDL_DestroyTexture(run.texture);
            runBytes_ -= run.bytes;
            it = runs_.erase(it);
        } else {
            ++it;
        }
    }
    if (overBudget && runBytes_ > kMaxRunBytes) {
        // Keys are gathered first because erasing while walking the map would spoil the loop.
        // Sorting pairs by frame number puts the longest unused first, with the key settling ties.
        std::vector<std::pair<std::uint64_t, std::string>> idle;
        for (const auto& [key, run] : runs_)
            if (run.lastUsed != frame_) idle.emplace_back(run.lastUsed, key);
        std::sort(idle.begin(), idle.end());
        for (const auto& [used, key] : idle) {
            // Removal stops once the total fits. Runs drawn in this frame are not in the list, so
            // a frame with very much text may stay over the limit rather than render it again each
            // time.
            if (runBytes_ <= kMaxRunBytes) break;
            // The key came from this map and is listed once, so it is found.
            const auto it = runs_.find(key);
            SDL_DestroyTexture(it->second.texture);
            runBytes_ -= it->second.bytes;
            runs_.erase(it);
        }
    }
}

}  // namespace veyra::desktop
