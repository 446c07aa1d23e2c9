/*
 * Tells the component registry which UI component types a scene file may name and which JSON keys
 * set their members. Each type gets a chain of Field, Property, Asset, Reference and Custom calls;
 * the scene loader later finds the type by its name and runs its binders on the JSON of one
 * component. Plain values go through the readers in FieldValue, while clip lists and materials
 * have their own readers here. Graphic and Selectable are registered as bases, whose fields Image,
 * Text, Toggle and others take over with Inherit.
 */
#include "platform/scene/PlatformComponents.h"

#include <memory>
#include <string>

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Material.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Reports keys of an object value that the reader does not know, each at its own path.
bool OnlyKeys(const Json& value, std::initializer_list<std::string_view> known, FieldContext& ctx) {
    // Goes on after the first unknown key, so that one run shows them all to the writer.
    bool ok = true;
    for (const auto& [key, item] : value.items()) {
        bool found = false;
        for (const auto k : known) found = found || k == key;
        if (found) continue;
        FieldContext::Scope scope(ctx, key);
        std::string list;
        for (const auto k : known) list += (list.empty() ? "" : ", ") + std::string(k);
        ctx.Fail("unknown key '" + key + "' (expected " + list + ")");
        ok = false;
    }
    return ok;
}

// [{"name": "Enter", "length": 0.5, "loop": false}, …] for animator states and animation clips.
template <typename Add>
void ReadClips(const Json& value, FieldContext& ctx, Add add) {
    // Calls add once for each clip that reads without a problem, in file order. A bad clip is
    // reported and skipped and the rest are still read. So add may already have run when a later
    // clip fails; it is the recorded failure that makes the scene build fail as a whole.
    if (!value.is_array()) {
        ctx.Fail("expected an array of {\"name\", \"length\", \"loop\"}");
        return;
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        FieldContext::Scope at(ctx, i);
        const Json& clip = value[i];
        if (!clip.is_object()) {
            ctx.Fail("expected {\"name\": …, \"length\": seconds, \"loop\": false}");
            continue;
        }
        if (!OnlyKeys(clip, {"name", "length", "loop"}, ctx)) continue;
        std::string name;
        // Both may be left out: {"name": "Idle"} is added with length 0 and loop false.
        float length = 0;
        bool loop = false;
        bool ok = true;
        if (!clip.contains("name")) {
            // Reported at the clip itself, as there is no name value to point at; an empty name is
            // reported at its own path below.
            ctx.Fail("a clip needs a name");
            ok = false;
        } else {
            FieldContext::Scope key(ctx, "name");
            if (!ReadField(clip["name"], name, ctx)) {
                ok = false;
            } else if (name.empty()) {
                ctx.Fail("a clip needs a name");
                ok = false;
            }
        }
        if (clip.contains("length")) {
            FieldContext::Scope key(ctx, "length");
            if (!ReadField(clip["length"], length, ctx)) {
                ok = false;
            } else if (length < 0) {
                ctx.Fail("a length cannot be negative");
                ok = false;
            }
        }
        if (clip.contains("loop")) {
            FieldContext::Scope key(ctx, "loop");
            // The read stands left of && so that loop is checked even when the name or length has
            // already failed.
            ok = ReadField(clip["loop"], loop, ctx) && ok;
        }
        if (ok) add(std::move(name), length, loop);
    }
}

// ReadEnum compares a scene's string with these names exactly, so "sliced" is refused, and a
// failed match lists the names in table order. The tables are filled during static initialization,
// which has to be over before RegisterPlatformComponents uses them.
const EnumNames<ImageType> kImageTypes = {{"Simple", ImageType::Simple},
                                          {"Sliced", ImageType::Sliced},
                                          {"Tiled", ImageType::Tiled},
                                          {"Filled", ImageType::Filled}};
const EnumNames<FillMethod> kFillMethods = {{"Horizontal", FillMethod::Horizontal},
                                            {"Vertical", FillMethod::Vertical},
                                            {"Radial90", FillMethod::Radial90},
                                            {"Radial180", FillMethod::Radial180},
                                            {"Radial360", FillMethod::Radial360}};
const EnumNames<TextAlignment> kAlignments = {
    {"UpperLeft", TextAlignment::UpperLeft},       {"UpperCenter", TextAlignment::UpperCenter},
    {"UpperRight", TextAlignment::UpperRight},     {"MiddleLeft", TextAlignment::MiddleLeft},
    {"MiddleCenter", TextAlignment::MiddleCenter}, {"MiddleRight", TextAlignment::MiddleRight},
    {"LowerLeft", TextAlignment::LowerLeft},       {"LowerCenter", TextAlignment::LowerCenter},
    {"LowerRight", TextAlignment::LowerRight}};
const EnumNames<SliderDirection> kDirections = {{"LeftToRight", SliderDirection::LeftToRight},
                                                {"RightToLeft", SliderDirection::RightToLeft},
                                                {"BottomToTop", SliderDirection::BottomToTop},
                                                {"TopToBottom", SliderDirection::TopToBottom}};
const EnumNames<RenderMode> kRenderModes = {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                            {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera}};

// {"shader": "UI/RGBShift", "floats": {"_R_Offset_X": 0}}: a material of the graphic's own.
void ReadMaterial(Graphic& graphic, const Json& value, FieldContext& ctx) {
    // An explicit null takes the material off the graphic; leaving the key out keeps whatever the
    // graphic has.
    if (value.is_null()) {
        graphic.material = nullptr;
        return;
    }
    if (!value.is_object()) {
        ctx.Fail("expected {\"shader\": name, \"floats\": {property: number}}");
        return;
    }
    if (!OnlyKeys(value, {"shader", "floats"}, ctx)) return;
    std::string shader;
    if (value.contains("shader")) {
        FieldContext::Scope key(ctx, "shader");
        if (!ReadField(value["shader"], shader, ctx)) return;
    }
    // Built apart and handed to the graphic at the very end, so a bad number part-way through
    // leaves the graphic's present material in place instead of one with half its properties. The
    // first bad number also ends the read, unlike in ReadClips.
    auto material = std::make_shared<Material>(shader);
    if (value.contains("floats")) {
        FieldContext::Scope key(ctx, "floats");
        const Json& floats = value["floats"];
        if (!floats.is_object()) {
            ctx.Fail("expected {property: number}");
            return;
        }
        for (const auto& [property, number] : floats.items()) {
            FieldContext::Scope at(ctx, property);
            float f = 0;
            if (!ReadField(number, f, ctx)) return;
            material->DeclareFloat(property, f);
        }
    }
    graphic.material = std::move(material);
}

}  // namespace

// Graphic and Selectable use RegisterBase because they only lend fields: the loader refuses a
// component whose type cannot be created, so a scene may name Image but not Graphic. A key that a
// type does not declare here is reported by the loader as an unknown field, apart from "type" and
// "enabled", which it handles itself for each component.
void RegisterPlatformComponents(ComponentRegistry& registry) {
    registry.RegisterBase<Graphic>("Graphic")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Custom("material", ReadMaterial);

    // The key is imageType and not type, because the loader reads "type" as the component's type
    // name.
    registry.Register<Image>("Image")
        .Inherit<Graphic>()
        .Asset("sprite", &Image::sprite)
        .Field("imageType", &Image::type, kImageTypes)
        .Field("fillMethod", &Image::fillMethod, kFillMethods)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillCenter", &Image::fillCenter)
        .Field("preserveAspect", &Image::preserveAspect)
        .Property("fillAmount", &Image::SetFillAmount);

    registry.Register<RawImage>("RawImage")
        .Inherit<Graphic>()
        .Asset("texture", &RawImage::texture)
        .Field("uvRect", &RawImage::uvRect);

    registry.Register<Text>("Text")
        .Inherit<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment, kAlignments)
        .Field("richText", &Text::richText)
        .Field("wordWrap", &Text::wordWrap);

    registry.RegisterBase<Selectable>("Selectable").Field("interactable", &Selectable::interactable);

    registry.Register<Button>("Button").Inherit<Selectable>();

    // A scene sets the starting state, so isOn notifies nobody; the group joins once the file is
    // built, which turns the group's other toggles off when this one starts on.
    registry.Register<Toggle>("Toggle")
        .Inherit<Selectable>()
        .Reference("graphic", &Toggle::graphic)
        .Property("isOn", &Toggle::SetIsOnWithoutNotify)
        .Custom("group", [](Toggle& toggle, const Json& value, FieldContext& ctx) {
            // The callback runs after this lambda has returned, when the references are bound, so
            // it captures a Ref rather than the raw toggle. If the toggle is gone by then, get()
            // gives null and nothing joins the group.
            Ref<Toggle> self(&toggle);
            ctx.Reference<ToggleGroup>(value, std::function<void(ToggleGroup*)>([self](ToggleGroup* group) {
                                           if (Toggle* t = self.get()) t->SetGroup(group);
                                       }));
        });

    registry.Register<ToggleGroup>("ToggleGroup").Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);

    // The loader walks the type's field list and not the JSON keys, so the order in the file has
    // no effect. Keep the limits and wholeNumbers ahead of value here, so that value is set on a
    // slider that already has the scene's range.
    registry.Register<Slider>("Slider")
        .Inherit<Selectable>()
        .Property("minValue", &Slider::SetMinValue)
        .Property("maxValue", &Slider::SetMaxValue)
        .Property("wholeNumbers", &Slider::SetWholeNumbers)
        .Property("direction", &Slider::SetDirection, kDirections)
        .Property("value", &Slider::SetValueWithoutNotify)
        .Reference("fillRect", &Slider::fillRect)
        .Reference("handleRect", &Slider::handleRect);

    registry.Register<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);

    registry.Register<RectMask>("RectMask");

    registry.Register<VerticalLayoutGroup>("VerticalLayoutGroup")
        .Field("spacing", &VerticalLayoutGroup::spacing)
        .Field("paddingTop", &VerticalLayoutGroup::paddingTop)
        .Field("fromBottom", &VerticalLayoutGroup::fromBottom);

    // worldCamera is a reference, bound once the file's objects exist, so the camera may stand
    // later in the file than the canvas.
    registry.Register<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode, kRenderModes)
        .Reference("worldCamera", &Canvas::worldCamera)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);

    registry.Register<Camera>("Camera")
        .Field("rect", &Camera::rect)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("backgroundColor", &Camera::backgroundColor);

    registry.Register<Animator>("Animator")
        .Field("speed", &Animator::speed)
        .Field("useUnscaledTime", &Animator::useUnscaledTime)
        .Custom("states", [](Animator& animator, const Json& value, FieldContext& ctx) {
            // ReadClips calls this lambda before it returns, so capturing the animator by
            // reference is enough.
            ReadClips(value, ctx, [&](std::string name, float length, bool loop) {
                animator.AddState(std::move(name), length, loop);
            });
        });

    registry.Register<Animation>("Animation")
        .Custom("clips",
                [](Animation& animation, const Json& value, FieldContext& ctx) {
                    ReadClips(value, ctx, [&](std::string name, float length, bool loop) {
                        animation.AddClip(std::move(name), length, loop);
                    });
                })
        .Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("useUnscaledTime", &Animation::useUnscaledTime);

    registry.Register<EventSystem>("EventSystem").Field("dragThreshold", &EventSystem::dragThreshold);
}

}  // namespace engine
