#include "platform/script/ui/ScreenAudit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <typeindex>
#include <unordered_map>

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

// The first bytes of a label's text for a message, cut between characters.
std::string Excerpt(const std::string& text, std::size_t bytes = 40) {
    if (text.size() <= bytes) return text;
    std::size_t cut = bytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "…";
}

bool Within(const GameObject& object, const GameObject& root) { return &object == &root || object.IsChildOf(root); }

bool Live(const GameObject& object) { return object.activeInHierarchy() && !object.IsDestroyPending(); }

// What one walk over the live objects finds: the audit's kinds of component. The kind of each
// component class is worked out once (dynamic casts over every component every frame would cost
// more than the rest of the audit).
// What an object sees from above it, worked out once on the way down (looking it up for each label
// every frame, walking up through every component, would cost more than the rest of the audit).
struct Context {
    bool underCanvas = false;
    bool shown = true;                    // no disabled canvas above, the root canvas's camera on
    float alpha = 1;                      // the canvas groups' alphas multiplied
    bool masked = false;                  // a mask on it or above
    const ManagedPanel* panel = nullptr;  // the nearest panel on it or above
    UiSpace space;
    std::size_t order = 0;  // the object's place in the walk: later is drawn over earlier in a panel
};

template <typename T>
struct Seen {
    const T* component;
    Context context;
};

}  // namespace

// What one walk over the live objects finds.
struct ScreenAudit::Scan {
    std::size_t objects = 0;
    std::vector<Seen<Text>> texts;
    std::vector<Seen<Graphic>> pictures;  // images and raw images
    std::vector<const Selectable*> selectables;
    std::vector<const ManagedPanel*> panels;
};

namespace {

using Scan = ScreenAudit::Scan;

enum class Kind : std::uint8_t { Other, Text, Picture, Selectable, Panel, Canvas, Group, Mask };

// The kind of each component class is worked out once.
Kind KindOf(const Component& component) {
    static std::unordered_map<std::type_index, Kind> kinds;
    const std::type_index type(typeid(component));
    if (const auto it = kinds.find(type); it != kinds.end()) return it->second;
    Kind kind = Kind::Other;
    if (dynamic_cast<const Text*>(&component))
        kind = Kind::Text;
    else if (dynamic_cast<const Image*>(&component) || dynamic_cast<const RawImage*>(&component))
        kind = Kind::Picture;
    else if (dynamic_cast<const Selectable*>(&component))
        kind = Kind::Selectable;
    else if (dynamic_cast<const ManagedPanel*>(&component))
        kind = Kind::Panel;
    else if (dynamic_cast<const Canvas*>(&component))
        kind = Kind::Canvas;
    else if (dynamic_cast<const CanvasGroup*>(&component))
        kind = Kind::Group;
    else if (dynamic_cast<const RectMask*>(&component))
        kind = Kind::Mask;
    kinds.emplace(type, kind);
    return kind;
}

void Collect(const GameObject& object, const Context& above, Scan& scan) {
    if (!object.activeInHierarchy() || object.IsDestroyPending()) return;
    Context here = above;
    here.order = scan.objects++;
    const Canvas* canvas = nullptr;
    for (const auto& c : object.components()) {
        if (c->IsDestroyPending()) continue;
        switch (KindOf(*c)) {
            case Kind::Canvas:
                if (!canvas) canvas = static_cast<const Canvas*>(c.get());
                if (!c->enabled()) here.shown = false;
                break;
            case Kind::Group:
                if (const auto* group = static_cast<const CanvasGroup*>(c.get()); group->enabled()) {
                    const float alpha = std::clamp(group->alpha, 0.0f, 1.0f);
                    here.alpha = group->ignoreParentGroups ? alpha : here.alpha * alpha;
                }
                break;
            case Kind::Mask:
                if (c->enabled()) here.masked = true;
                break;
            case Kind::Panel: here.panel = dynamic_cast<const ManagedPanel*>(c.get()); break;
            default: break;
        }
    }
    if (canvas && !above.underCanvas) {
        here.underCanvas = true;
        here.space = RootCanvasSpace(*canvas);
        here.shown = here.shown && Canvas::IsShown(object);
    } else if (above.underCanvas) {
        here.space = ChildSpace(above.space, object);
    }
    for (const auto& c : object.components()) {
        if (c->IsDestroyPending()) continue;
        switch (KindOf(*c)) {
            case Kind::Text: scan.texts.push_back({static_cast<const Text*>(c.get()), here}); break;
            case Kind::Picture: scan.pictures.push_back({dynamic_cast<const Graphic*>(c.get()), here}); break;
            case Kind::Selectable: scan.selectables.push_back(dynamic_cast<const Selectable*>(c.get())); break;
            case Kind::Panel: scan.panels.push_back(dynamic_cast<const ManagedPanel*>(c.get())); break;
            default: break;
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) Collect(object.GetChild(i), here, scan);
}

Scan ScanWorld(const World& world) {
    Scan scan;
    for (const GameObject* root : world.roots()) Collect(*root, Context{}, scan);
    return scan;
}

// Drawn, looked up by walking up from the graphic.
bool DrawnNow(const Graphic& graphic) {
    return graphic.isActiveAndEnabled() && !graphic.IsDestroyPending() && Live(graphic.gameObject()) &&
           Canvas::IsShown(graphic.gameObject());
}

// Drawn, as far as the walk's context says.
bool Drawn(const Graphic& graphic, const Context& context) {
    return context.underCanvas && context.shown && graphic.isActiveAndEnabled();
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
    float opacity = 0;            // the most opaque graphic, canvas groups included
    float ownOpacity = 0;         // the same from the graphics' own colours: ~0 for a deliberate hit area
    std::optional<Rect> hitArea;  // the largest graphic that takes taps
};

void Look(const GameObject& object, const Selectable& owner, TappableLook& look) {
    if (!Live(object)) return;
    if (&object != &owner.gameObject())
        if (const auto* other = object.GetComponent<Selectable>(); other && other->isActiveAndEnabled()) return;
    for (const auto& c : object.components()) {
        const auto* graphic = dynamic_cast<const Graphic*>(c.get());
        if (!graphic || !DrawnNow(*graphic)) continue;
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
    const Scan scan = ScanWorld(world_);
    // Lasting faults need a second to count, so a look ten times a second finds them as well; a
    // look at the hit-testing of every tappable each frame would cost more than the frame.
    if (lastLook_ < 0 || now - lastLook_ >= kLastingLookSeconds - 1e-9) {
        lastLook_ = now;
        seenThisFrame_.clear();
        CheckTappables(scan, now);
        CheckPanels(scan, now);
        // A lasting fault that went away starts counting afresh when it comes back.
        for (auto it = since_.begin(); it != since_.end();)
            it = seenThisFrame_.count(it->first) ? std::next(it) : since_.erase(it);
    }
    CheckTexts(scan);
    CheckPictures(pictures);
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

void ScreenAudit::CheckTappables(const Scan& scan, double now) {
    // While the UI service holds every tap back (a transition), nothing takes taps at all.
    if (auto* ui = ScriptEngine::GetService<UIManager>(); ui && ui->InteractionBlocked()) return;
    const Rect screen{0, 0, static_cast<float>(world_.screen().width()), static_cast<float>(world_.screen().height())};
    for (const Selectable* selectable : scan.selectables) {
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
                        "takes taps while drawn at opacity " + Number(look.opacity) + " since its panel was shown",
                        now);
            continue;
        }
        const Rect area = *look.hitArea;
        if (area.width <= screen.width + 1 && area.height <= screen.height + 1 && !Masked(object)) {
            const float share = Area(Intersect(area, screen)) / Area(area);
            if (share < kOnScreenShare)
                Lasting(object, "off screen",
                        Number(share * 100, 0) + " % of it is on the " + Size(screen.width, screen.height) +
                            " screen (at " + Number(area.x, 0) + "," + Number(area.y, 0) + ", " +
                            Size(area.width, area.height) + ")",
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

void ScreenAudit::CheckPanels(const Scan& scan, double now) {
    for (const ManagedPanel* panel : scan.panels) {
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
    std::size_t order;
};

// True when the object or something under it shows a label: a widget with words of its own.
bool HasLabel(const GameObject& object) {
    const auto* text = object.GetComponentInChildren<Text>();
    return text && !text->text.empty();
}

}  // namespace

void ScreenAudit::CheckTexts(const Scan& scan) {
    std::vector<DrawnText> drawn;
    // Labels gone from the world take their measures with them (a new label may reuse the address,
    // which the fields compared above tell apart).
    if (measures_.size() > 4096) measures_.clear();
    for (const auto& [text, context] : scan.texts) {
        if (!Drawn(*text, context) || text->text.empty() || !(text->fontSize > 0)) continue;
        if (text->color.a * context.alpha < kNearlyZero) continue;
        const GameObject& object = text->gameObject();
        const ManagedPanel* panel = context.panel;
        if (panel && !panel->Visible()) continue;
        const UiSpace* space = &context.space;
        const Vec2 box = space->size;
        const bool wraps = text->wordWrap && box.x > 0;
        // Measured again only when what the measure depends on changed.
        Measure& measure = measures_[text];
        if (measure.text != text->text || measure.fontSize != text->fontSize || measure.box != box ||
            measure.wordWrap != text->wordWrap || measure.richText != text->richText) {
            measure = {text->text,
                       text->fontSize,
                       box,
                       text->wordWrap,
                       text->richText,
                       text->preferredWidth(),
                       text->preferredHeight()};
        }
        const float needWidth = measure.width;
        const float needHeight = measure.height;
        // A line's leading may stick out of a box as tall as the font; words may not.
        const float slackHeight = 0.3f * text->fontSize;
        const float slackWidth = 0.05f * text->fontSize + 1;
        if (!context.masked) {
            const bool tooWide = !wraps && needWidth > box.x + slackWidth;
            const bool tooTall = needHeight > box.y + slackHeight;
            if (tooWide || tooTall)
                Report(object.Path(), "text overflows",
                       "needs " + Size(wraps ? std::min(needWidth, box.x) : needWidth, needHeight) + " in a " +
                           Size(box.x, box.y) + " box (\"" + Excerpt(text->text) + "\")",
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
        if (context.masked) continue;  // a masked list's words are clipped where they would overlap
        drawn.push_back({text, panel, ink, context.order});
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
    // Words under another labelled widget of the panel, drawn over them (a label slid under the
    // buttons beside it): the player reads neither.
    for (const DrawnText& t : drawn) {
        const GameObject& object = t.text->gameObject();
        for (const auto& [picture, context] : scan.pictures) {
            if (context.panel != t.panel || context.order <= t.order || !Drawn(*picture, context)) continue;
            if (picture->color.a * context.alpha < 0.5f) continue;
            const GameObject& over = picture->gameObject();
            if (Within(over, object)) continue;
            const Rect area = ScreenRect(context.space);
            if (Area(Intersect(area, t.ink)) < 0.2f * Area(t.ink) || !HasLabel(over)) continue;
            Report(object.Path(), "text overlaps", "its words are drawn under " + over.Path(), &object);
            break;
        }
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
    for (const auto& [picture, context] : ScanWorld(world).pictures)
        if (Drawn(*picture, context))
            if (auto drawn = PictureOf(*picture, ScreenRect(context.space))) {
                drawn->alpha = picture->color.a * context.alpha;
                pictures.push_back(std::move(*drawn));
            }
    return pictures;
}

}  // namespace engine
