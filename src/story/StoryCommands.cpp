/*
 * Ties the names used in story scripts and scene files to C++ types. Commands go into the registry
 * the caller passes; components go into whichever component registry is given, and RegisterStory
 * picks the shared one. Post-processing profiles are the one kind of value parsed here by hand,
 * through ReadProfile, which the two profile fields of CustomEffectUI use. The name erasure is not
 * installed directly but from a listener that runs when the script engine has finished
 * initialising.
 */
#include "story/StoryCommands.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "input/GlobalInput.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/camera/PostProcessVolume.h"
#include "platform/script/choices/ChoiceHandlerButton.h"
#include "platform/script/choices/ChoiceHandlerPanel.h"
#include "platform/script/commands/CommandRegistry.h"
#include "platform/script/player/ScriptPlayer.h"
#include "platform/script/ui/ManagedPanel.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "story/CreditsScroll.h"
#include "story/CustomAddChoice.h"
#include "story/CustomChoiceButton.h"
#include "story/CustomChoiceHandlerPanel.h"
#include "story/CustomEffectUI.h"
#include "story/CustomMovieUI.h"
#include "story/CustomPlayMovie.h"
#include "story/CustomSkipUI.h"
#include "story/CustomSubtitle.h"
#include "story/EffectCommand.h"
#include "story/FakeEDNodeHide.h"
#include "story/GalleryMovie.h"
#include "story/NameErasure.h"
#include "story/PointUI.h"
#include "story/ShowChoiceHandler.h"
#include "story/StartPoint.h"
#include "story/SubtitleUI.h"

namespace veyra {

// The strings are what scripts write after "@", so changing one breaks the scripts that use it,
// while a class can be renamed freely. They need not match the class: CustomAddChoice answers to
// "CustomChoice", with a capital, unlike its neighbours.
void RegisterStoryCommands(engine::CommandRegistry& registry) {
    RegisterEffectCommands(registry);
    registry.Register<CustomPlayMovie>("customPlayMovie");
    registry.Register<GalleryMovie>("galleryMovie");
    registry.Register<CustomSubtitle>("customSubtitle");
    registry.Register<CustomAddChoice>("CustomChoice");
    registry.Register<ShowChoiceHandler>("showChoices");
    registry.Register<StartPoint>("startPoint");
}

namespace {

// {"name": "Exposure", "bloom": {"enabled": true, "intensity": 0}}; "bloom" may be left out.
void ReadProfile(std::shared_ptr<engine::PostProcessProfile>& out, const nlohmann::json& value,
                 engine::FieldContext& ctx) {
    // An explicit null clears the profile and counts as valid input, unlike a value of the wrong
    // type, which is reported.
    if (value.is_null()) {
        out = nullptr;
        return;
    }
    if (!value.is_object()) {
        ctx.Fail("expected a post-processing profile {\"name\": …, \"bloom\": {\"intensity\": …}}");
        return;
    }
    // The profile is built aside and handed over at the end, so a failure on the way leaves `out`
    // with the value it had before.
    auto profile = std::make_shared<engine::PostProcessProfile>();
    if (const auto name = value.find("name"); name != value.end() && name->is_string())
        profile->name = name->get<std::string>();
    // Leaving "bloom" out is fine, but "bloom": null is found by the lookup, is not an object and
    // therefore fails.
    if (const auto bloom = value.find("bloom"); bloom != value.end()) {
        if (!bloom->is_object()) {
            ctx.Fail("bloom: expected {\"enabled\": true, \"intensity\": 0}");
            return;
        }
        // Starts from the defaults of BloomSettings, so {"intensity": 0.5} changes the intensity
        // alone and an empty object still gives the profile a bloom with default settings. An
        // "enabled" that is not a boolean is passed over, whereas a bad intensity is an error.
        engine::BloomSettings settings;
        if (const auto e = bloom->find("enabled"); e != bloom->end() && e->is_boolean())
            settings.enabled = e->get<bool>();
        if (const auto i = bloom->find("intensity"); i != bloom->end()) {
            // Whole numbers pass as well as fractions: 0 and 0.0 both read as zero. The type is
            // tested first because get<double>() throws on a string or an object.
            if (!i->is_number() || !std::isfinite(i->get<double>())) {
                ctx.Fail("bloom: intensity must be a number");
                return;
            }
            settings.intensity = i->get<float>();
        }
        profile->bloom = settings;
    }
    out = std::move(profile);
}

}  // namespace

// Binds component names and their field keys to members. Keys and class names are the contract
// with the scene files: a member may be renamed in C++ as long as its string stays. Inherit names
// the base class, and the calls chained after it add what the class itself brings.
void RegisterStoryComponents(engine::ComponentRegistry& registry) {
    // The two profiles are written inline in the scene as JSON objects rather than as references
    // to other objects, hence the Custom readers. Each lambda passes its own member, so a mistake
    // in "masking" leaves "exposure" as it was read.
    registry.Register<CustomEffectUI>("CustomEffectUI")
        .Inherit<engine::ManagedPanel>()
        .Reference("flashImage", &CustomEffectUI::flashImage)
        .Reference("rgbShiftImage", &CustomEffectUI::rgbShiftImage)
        .Custom("exposure", [](CustomEffectUI& p, const nlohmann::json& v,
                               engine::FieldContext& c) { ReadProfile(p.exposure, v, c); })
        .Custom("masking", [](CustomEffectUI& p, const nlohmann::json& v,
                              engine::FieldContext& c) { ReadProfile(p.masking, v, c); })
        .Reference("cameraExposureImage", &CustomEffectUI::cameraExposureImage);
    registry.Register<SubtitleUI>("SubtitleUI")
        .Inherit<engine::ManagedPanel>()
        .Reference("fadeImage", &SubtitleUI::fadeImage)
        .Reference("VocalConcertSubtitle", &SubtitleUI::VocalConcertSubtitle)
        .Reference("FakeEDSubtitle", &SubtitleUI::FakeEDSubtitle)
        .Reference("EDSubtitle", &SubtitleUI::EDSubtitle);
    registry.Register<CustomMovieUI>("CustomMovieUI")
        .Inherit<engine::ManagedPanel>()
        .Reference("movieImage", &CustomMovieUI::movieImage)
        .Reference("fadeImage", &CustomMovieUI::fadeImage);
    registry.Register<CustomSkipUI>("CustomSkipUI")
        .Inherit<engine::ManagedPanel>()
        .Reference("skipCanvasMobile", &CustomSkipUI::skipCanvasMobile)
        .Reference("skipCanvasPC", &CustomSkipUI::skipCanvasPC)
        .Reference("skipMobileImg", &CustomSkipUI::skipMobileImg);
    registry.Register<FakeEDNodeHide>("FakeEDNodeHide")
        .Reference("root", &FakeEDNodeHide::root)
        .Reference("topBox", &FakeEDNodeHide::topBox)
        .Reference("bottomBox", &FakeEDNodeHide::bottomBox)
        .Reference("canvas", &FakeEDNodeHide::canvas);
    registry.Register<CreditsScroll>("CreditsScroll").Field("speed", &CreditsScroll::speed);
    registry.Register<CustomChoiceButton>("CustomChoiceButton")
        .Inherit<engine::ChoiceHandlerButton>()
        .Field("screenPercent", &CustomChoiceButton::screenPercent)
        .Field("lineHeight", &CustomChoiceButton::lineHeight)
        .Field("maxLine", &CustomChoiceButton::maxLine)
        .Field("space", &CustomChoiceButton::space)
        .Field("maxRem", &CustomChoiceButton::maxRem);
    // This panel and the next bring no keys of their own; they are registered so that a scene can
    // choose between the two behaviours by class name.
    registry.Register<AllSelectChoiceHandlePanel>("AllSelectChoiceHandlePanel").Inherit<engine::ChoiceHandlerPanel>();
    registry.Register<VanishingChoiceHandlerPanel>("VanishingChoiceHandlerPanel").Inherit<engine::ChoiceHandlerPanel>();
    registry.Register<PointUI>("PointUI")
        .Inherit<engine::ManagedPanel>()
        .Reference("button", &PointUI::button)
        .Reference("buttonText", &PointUI::buttonText)
        .Reference("choiceHandlerButton", &PointUI::choiceHandlerButton);
    registry.Register<GlobalInput>("GlobalInput").Inherit<engine::ManagedPanel>();
}

// Kept apart from RegisterStoryComponents so that the same set can also be put into a registry
// other than the shared one.
void RegisterStory() { RegisterStoryComponents(engine::ComponentRegistry::Shared()); }

void JoinStoryListeners() {
    // The lambda captures nothing, so it can outlive its caller without holding a stale object.
    // Each call of JoinStoryListeners adds another listener, which is why it belongs in the
    // once-per-world setup.
    engine::ScriptEngine::AddInitializationFinishedListener([] { NameErasure::Install(); });
}

}  // namespace veyra
