/*
 * Works out a canvas's root, camera, pixel area and scale, and an object's layer and visibility,
 * by walking up the parent chain on each call. Nothing is cached, so reparenting or toggling a
 * canvas counts from the next call. Camera and scale are taken from the root, so the fields of a
 * nested canvas do not affect them.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransformUtility.h"

namespace engine {

bool Canvas::isRootCanvas() const {
    for (const GameObject* o = gameObject().parent(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

Canvas& Canvas::rootCanvas() const {
    // Starting from this canvas makes it its own root when there is none above; otherwise the last
    // one met, the topmost, wins.
    Canvas* root = const_cast<Canvas*>(this);
    for (const GameObject* o = gameObject().parent(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    return *root;
}

Camera* Canvas::renderCamera() const {
    const Canvas& root = rootCanvas();
    return root.renderMode == RenderMode::ScreenSpaceCamera ? root.worldCamera.get() : nullptr;
}

Rect Canvas::pixelRect() const {
    // A nested canvas for which ScreenRect has no value reports an empty rectangle.
    if (!isRootCanvas()) return ScreenRect(gameObject()).value_or(Rect{});
    if (const Camera* cam = renderCamera()) return cam->pixelRect();
    return {0, 0, static_cast<float>(world().screen().width()), static_cast<float>(world().screen().height())};
}

float Canvas::scaleFactor() const {
    const Canvas& root = rootCanvas();
    if (&root != this) return root.scaleFactor();
    // Written as negated comparisons so that NaN also falls back to 1, as zero and negative sizes
    // do.
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0)) return 1;
    const Rect px = pixelRect();
    if (!(px.width > 0) || !(px.height > 0)) return 1;
    const float logWidth = std::log2(px.width / referenceResolution.x);
    const float logHeight = std::log2(px.height / referenceResolution.y);
    // Averaging logarithms treats doubling and halving as equal and opposite. Twice the reference
    // width at the same height gives logs 1 and 0, so a match of 0.5 yields 2^0.5, about 1.41.
    return std::exp2(Lerp(logWidth, logHeight, Clamp01(matchWidthOrHeight)));
}

Canvas* Canvas::NearestOf(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

Canvas* Canvas::SortingCanvasOf(const GameObject& object) {
    Canvas* found = nullptr;
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (auto* c = o->GetComponent<Canvas>()) {
            // Overwritten on the way up, so without an overriding canvas the topmost one is left
            // at the end.
            found = c;
            if (c->overrideSorting) return c;
        }
    }
    return found;  // the root, or null
}

bool Canvas::IsShown(const GameObject& object) {
    const Canvas* root = nullptr;
    for (const GameObject* o = &object; o; o = o->parent()) {
        for (const Canvas* c : o->GetComponents<Canvas>()) {
            // One disabled canvas at any level hides the object, even when the canvases nearer to
            // it are enabled.
            if (!c->enabled()) return false;
            root = c;
        }
    }
    if (!root) return false;
    // In camera mode without a camera this falls through to true, matching the overlay fallback.
    if (root->renderMode == RenderMode::ScreenSpaceCamera)
        if (const Camera* cam = root->worldCamera.get()) return cam->isActiveAndEnabled();
    return true;
}

}  // namespace engine
