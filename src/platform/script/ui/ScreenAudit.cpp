#include "platform/script/ui/ScreenAudit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/ui/ManagedPanel.h"
#include "platform/script/ui/UIManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture.h"

namespace engine {

namespace {

// Pictures this small are colour swatches or gradients, stretched over any shape by design.
constexpr float kSwatchPixels = 8;

std::string Number(double v, int decimals = 2) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

std::string Size(float w, float h) { return Number(w, 0) + "x" + Number(h, 0); }

bool Within(const GameObject& object, const GameObject& root) { return &object == &root || object.IsChildOf(root); }

bool Live(const GameObject& object) { return object.activeInHierarchy() && !object.IsDestroyPending(); }

bool Drawn(const Graphic& graphic) {
    return graphic.isActiveAndEnabled() && !graphic.IsDestroyPending() && Live(graphic.gameObject()) &&
           Canvas::IsShown(graphic.gameObject());
}

bool Masked(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (const auto* mask = o->GetComponent<RectMask>(); mask && mask->enabled()) return true;
    return false;
}

ManagedPanel* PanelOf(const GameObject& object) { return object.GetComponentInParent<ManagedPanel>(true); }

float PanelAlpha(const ManagedPanel& panel) { return CanvasGroup::EffectiveFor(panel.gameObject()).alpha; }

bool PanelShown(const ManagedPanel* panel) {
    return !panel || (panel->Visible() && PanelAlpha(*panel) >= ScreenAudit::kNearlyZero);
}

float Area(const Rect& r) { return std::max(0.0f, r.width) * std::max(0.0f, r.height); }

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// What a tappable object is made of on screen: how opaque its most opaque part is drawn, whether it
// was made see-through on purpose, and where it takes taps.
struct TappableLook {
    float opacity = 0;      // the most opaque graphic, canvas groups included
    float ownOpacity = 0;   // the same from the graphics' own colours: ~0 for a deliberate hit area
    std::optional<Rect> hitArea;  // the largest graphic that takes taps
};

void Look(const GameObject& object, const Selectable& owner, TappableLook& look) {
    if (!Live(object)) return;
    if (&object != &owner.gameObject())
        if (const auto* other = object.GetComponent<Selectable>(); other && other->isActiveAndEnabled()) return;
    for (const auto& c : object.components()) {
        const auto* graphic = dynamic_cast<const Graphic*>(c.get());
        if (!graphic || !Drawn(*graphic)) continue;
        const auto* text = dynamic_cast<const Text*>(graphic);
        const bool empty = text && text->text.empty();
        if (!empty) {
            look.opacity = std::max(look.opacity, graphic->EffectiveColor().a);
            look.ownOpacity = std::max(look.ownOpacity, graphic->color.a);
        }
        if (graphic->raycastTarget)
            if (const auto area = ScreenRect(object); area && (!look.hitArea || Area(*area) > Area(*look.hitArea)))
                look.hitArea = area;
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) Look(object.GetChild(i), owner, look);
}

bool TakesTaps(const Selectable& selectable) {
    if (!selectable.isActiveAndEnabled() || selectable.IsDestroyPending()) return false;
    const GameObject& object = selectable.gameObject();
    return Live(object) && Canvas::IsShown(object) && selectable.IsInteractable() &&
           CanvasGroup::EffectiveFor(object).blocksRaycasts;
}

}  // namespace

void ScreenAudit::Check(const std::vector<DrawnPicture>& pictures) {
    const double now = world_.time().unscaledTime();
    seenThisFrame_.clear();
    CheckTappables(now);
    CheckPanels(now);
    CheckTexts();
    CheckPictures(pictures);
    // A lasting fault that went away starts counting afresh when it comes back.
    for (auto it = since_.begin(); it != since_.end();)
        it = seenThisFrame_.count(it->first) ? std::next(it) : since_.erase(it);
}

void ScreenAudit::Lasting(const GameObject& object, const std::string& kind, const std::string& detail, double now) {
    const std::string path = object.Path();
    const std::string key = kind + "|" + path;
    seenThisFrame_.insert(key);
    const auto [it, fresh] = since_.emplace(key, now);
    if (!fresh && now - it->second >= kSettleSeconds - 1e-9) Report(path, kind, detail, &object);
}

void ScreenAudit::Report(std::string path, std::string kind, std::string detail, const GameObject* object) {
    // Once for the object, even when a modal panel moves it to another path, and once for the path,
    // even when the object is made anew (a choice button for every choice).
    const bool newPath = reported_.insert(kind + "|" + path).second;
    const bool newObject = !object || reportedObjects_.insert({kind, object}).second;
    if (!newPath || !newObject) return;
    AuditFinding finding{std::move(path), std::move(kind), std::move(detail)};
    Log::Warning(finding.Line());
    findings_.push_back(finding);
    if (onFinding) onFinding(findings_.back());
}

void ScreenAudit::CheckTappables(double now) {
    // While the UI service holds every tap back (a transition), nothing takes taps at all.
    if (auto* ui = ScriptEngine::GetService<UIManager>(); ui && ui->InteractionBlocked()) return;
    const Rect screen{0, 0, static_cast<float>(world_.screen().width()), static_cast<float>(world_.screen().height())};
    for (const Selectable* selectable : world_.FindObjectsOfType<Selectable>()) {
        if (!TakesTaps(*selectable)) continue;
        const GameObject& object = selectable->gameObject();
        const ManagedPanel* panel = PanelOf(object);
        if (panel && !panel->Visible()) continue;
        TappableLook look;
        Look(object, *selectable, look);
        if (!look.hitArea || Area(*look.hitArea) <= 0) continue;  // nothing of it can be hit
        if (look.opacity < kNearlyZero) {
            // A hit area that is see-through by its own colours is meant to be (a tap-anywhere layer).
            if (look.ownOpacity >= kNearlyZero)
                Lasting(object, "invisible button",
                        "takes taps while drawn at opacity " + Number(look.opacity) + " since its panel was shown", now);
            continue;
        }
        const Rect area = *look.hitArea;
        if (area.width <= screen.width + 1 && area.height <= screen.height + 1 && !Masked(object)) {
            const float share = Area(Intersect(area, screen)) / Area(area);
            if (share < kOnScreenShare)
                Lasting(object, "off screen",
                        Number(share * 100, 0) + " % of it is on the " + Size(screen.width, screen.height) + " screen (at " +
                            Number(area.x, 0) + "," + Number(area.y, 0) + ", " + Size(area.width, area.height) + ")",
                        now);
        }
        const Rect visible = Intersect(area, screen);
        if (Area(visible) <= 0) continue;
        const auto hits = EventSystem::RaycastAll(world_, visible.center());
        if (hits.empty() || !hits.front().gameObject || Within(*hits.front().gameObject, object)) continue;
        const GameObject& cover = *hits.front().gameObject;
        const ManagedPanel* coverPanel = PanelOf(cover);
        const bool coverHidden = coverPanel && !PanelShown(coverPanel);
        const bool coverInvisible = hits.front().graphic && hits.front().graphic->EffectiveColor().a < kNearlyZero;
        // A shown modal panel holds back the taps of what lies under it on purpose.
        const bool modalBlocker = coverPanel && coverPanel != panel && coverPanel->modal && !coverHidden;
        if (coverHidden || (coverInvisible && !modalBlocker))
            Lasting(object, "covered",
                    "its taps go to " + cover.Path() + (coverHidden ? " (a hidden panel)" : " (drawn invisible)"), now);
    }
}

void ScreenAudit::CheckPanels(double now) {
    for (const ManagedPanel* panel : world_.FindObjectsOfType<ManagedPanel>()) {
        if (!panel->isActiveAndEnabled() || !panel->Visible() || !Canvas::IsShown(panel->gameObject())) continue;
        if (const float alpha = PanelAlpha(*panel); alpha < kNearlyZero)
            Lasting(panel->gameObject(), "invisible panel", "shown, but drawn at opacity " + Number(alpha), now);
    }
}

namespace {

struct DrawnText {
    const Text* text;
    const ManagedPanel* panel;
    Rect ink;  // screen pixels the words take
};

}  // namespace

void ScreenAudit::CheckTexts() {
    std::vector<DrawnText> drawn;
    for (const Text* text : world_.FindObjectsOfType<Text>()) {
        if (!Drawn(*text) || text->text.empty() || !(text->fontSize > 0)) continue;
        if (text->EffectiveColor().a < kNearlyZero) continue;
        const GameObject& object = text->gameObject();
        const ManagedPanel* panel = PanelOf(object);
        if (panel && !panel->Visible()) continue;
        const auto space = ScreenSpaceOf(object);
        if (!space) continue;
        const Vec2 box = space->size;
        const bool wraps = text->wordWrap && box.x > 0;
        const float needWidth = text->preferredWidth();
        const float needHeight = text->preferredHeight();
        // A line's leading may stick out of a box as tall as the font; words may not.
        const float slackHeight = 0.3f * text->fontSize;
        const float slackWidth = 0.05f * text->fontSize + 1;
        if (!Masked(object)) {
            const bool tooWide = !wraps && needWidth > box.x + slackWidth;
            const bool tooTall = needHeight > box.y + slackHeight;
            if (tooWide || tooTall)
                Report(object.Path(), "text overflows",
                       "needs " + Size(wraps ? std::min(needWidth, box.x) : needWidth, needHeight) + " in a " +
                           Size(box.x, box.y) + " box (\"" + text->text.substr(0, 40) + (text->text.size() > 40 ? "…" : "") + "\")",
                       &object);
        }
        // Where the words are drawn, by the alignment inside the box.
        const float sx = std::abs(space->scale.x), sy = std::abs(space->scale.y);
        const Rect rect = ScreenRect(*space);
        const float w = (wraps ? std::min(needWidth, box.x) : needWidth) * sx;
        const float h = needHeight * sy;
        const int align = static_cast<int>(text->alignment);
        const int column = align % 3, row = align / 3;
        const float x = column == 0 ? rect.x : column == 1 ? rect.x + (rect.width - w) / 2 : rect.x + rect.width - w;
        const float y = row == 0 ? rect.y + rect.height - h : row == 1 ? rect.y + (rect.height - h) / 2 : rect.y;
        Rect ink{x, y, w, h};
        if (Masked(object)) continue;  // a masked list's words are clipped where they would overlap
        drawn.push_back({text, panel, ink});
    }
    for (std::size_t i = 0; i < drawn.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) {
            const DrawnText& a = drawn[i];
            const DrawnText& b = drawn[j];
            if (a.panel != b.panel) continue;  // panels in front hide what they cover
            const float smaller = std::min(Area(a.ink), Area(b.ink));
            if (smaller <= 0 || Area(Intersect(a.ink, b.ink)) < 0.2f * smaller) continue;
            const std::string pa = a.text->gameObject().Path(), pb = b.text->gameObject().Path();
            const bool aLater = pa > pb;
            Report(aLater ? pa : pb, "text overlaps", "its words are drawn over those of " + (aLater ? pb : pa),
                   aLater ? &a.text->gameObject() : &b.text->gameObject());
        }
}

void ScreenAudit::CheckPictures(const std::vector<DrawnPicture>& pictures) {
    for (const DrawnPicture& picture : pictures) {
        if (picture.stretchAllowed || picture.alpha < kNearlyZero) continue;
        if (picture.sourceWidth <= kSwatchPixels || picture.sourceHeight <= kSwatchPixels) continue;
        if (picture.area.width < 2 || picture.area.height < 2) continue;
        const float drawn = picture.area.width / picture.area.height;
        const float own = picture.sourceWidth / picture.sourceHeight;
        if (std::abs(drawn / own - 1) <= kAspectTolerance) continue;
        Report(picture.object ? picture.object->Path() : picture.name, "stretched picture",
               "a " + Size(picture.sourceWidth, picture.sourceHeight) + " picture (aspect " + Number(own) + ") drawn " +
                   Size(picture.area.width, picture.area.height) + " (aspect " + Number(drawn) + ")",
               picture.object);
    }
}

std::optional<DrawnPicture> ScreenAudit::PictureOf(const Graphic& graphic, Rect area) {
    DrawnPicture picture;
    picture.object = &graphic.gameObject();
    picture.alpha = graphic.EffectiveColor().a;
    if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
        if (!image->sprite || !image->sprite->texture()) return std::nullopt;  // a colour block
        const Rect source = image->sprite->rect();
        picture.sourceWidth = source.width;
        picture.sourceHeight = source.height;
        picture.stretchAllowed = image->type == ImageType::Sliced || image->type == ImageType::Tiled;
        if (image->preserveAspect && !picture.stretchAllowed && source.height > 0 && area.height > 0) {
            // Fitted inside its rectangle, as drawn.
            const float aspect = source.width / source.height;
            if (area.width / area.height > aspect) {
                const float w = area.height * aspect;
                area.x += (area.width - w) / 2;
                area.width = w;
            } else {
                const float h = area.width / aspect;
                area.y += (area.height - h) / 2;
                area.height = h;
            }
        }
    } else if (const auto* raw = dynamic_cast<const RawImage*>(&graphic)) {
        if (!raw->texture) return std::nullopt;
        picture.sourceWidth = raw->uvRect.width * static_cast<float>(raw->texture->width());
        picture.sourceHeight = raw->uvRect.height * static_cast<float>(raw->texture->height());
    } else {
        return std::nullopt;
    }
    picture.area = area;
    return picture;
}

std::vector<DrawnPicture> ScreenAudit::ComposePictures(const World& world) {
    std::vector<DrawnPicture> pictures;
    const auto add = [&](const Graphic& graphic) {
        if (!Drawn(graphic)) return;
        if (const auto area = ScreenRect(graphic.gameObject()))
            if (auto picture = PictureOf(graphic, *area)) pictures.push_back(std::move(*picture));
    };
    for (const Image* image : world.FindObjectsOfType<Image>()) add(*image);
    for (const RawImage* raw : world.FindObjectsOfType<RawImage>()) add(*raw);
    return pictures;
}

}  // namespace engine
