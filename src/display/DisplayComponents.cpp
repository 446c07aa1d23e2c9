/*
 * Tells the component registry which members scene files may set, and builds the Display object
 * that stays across scene loads. Only settings and references are registered; running state such
 * as RectScreenFit's fitTime, which differs from the setting FitTime by one capital, is left out.
 * On the editor and desktop platforms a window fitter sits below Display, and its canvas and
 * rectangle are made first because it refers to both.
 */
#include "display/DisplayComponents.h"

#include "display/CameraAspectRatio.h"
#include "display/CustomCapture.h"
#include "display/CustomScreenFit.h"
#include "display/RectScreenFit.h"
#include "platform/core/Application.h"
#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Canvas.h"

namespace veyra {

void RegisterDisplayComponents(engine::ComponentRegistry& registry) {
    registry.Register<RectScreenFit>("RectScreenFit")
        .Reference("canvas", &RectScreenFit::canvas)
        .Reference("rect", &RectScreenFit::rect)
        .Field("aspect", &RectScreenFit::aspect)
        .Field("minWidth", &RectScreenFit::minWidth)
        .Field("minHeight", &RectScreenFit::minHeight)
        .Field("FitTime", &RectScreenFit::FitTime);
    registry.Register<CustomScreenFit>("CustomScreenFit");
    registry.Register<CameraAspectRatio>("CameraAspectRatio")
        .Field("targetAspect", &CameraAspectRatio::targetAspect)
        .Reference("camera", &CameraAspectRatio::camera);
    registry.Register<CustomCapture>("CustomCapture").Field("folder", &CustomCapture::folder);
}

engine::GameObject& CreateDisplayObjects(engine::World& world) {
    engine::GameObject& display = world.CreateObject("Display");
    world.DontDestroyOnLoad(display);
    display.AddComponent<CustomCapture>();
    // Its camera is left unset and no camera is added to Display here, so the component falls back
    // to the UI camera.
    display.AddComponent<CameraAspectRatio>();

    const auto platform = world.application().platform();
    if (platform == engine::RuntimePlatform::Editor || platform == engine::RuntimePlatform::Desktop) {
        engine::GameObject& fit = world.CreateObject("WindowFit", &display);
        auto& canvas = fit.AddComponent<engine::Canvas>();
        engine::GameObject& rect = world.CreateObject("WindowRect", &fit);
        auto& r = rect.rectTransform();
        // Anchored to opposite corners of the parent with no extra size, the rectangle takes the
        // canvas's size and changes with it.
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
        // The guard spans adding the fitter and setting its references: RectScreenFit::Awake
        // measures rect, and would record 0 for an unset one.
        const engine::World::ActivationGuard guard(world);
        auto& fitter = fit.AddComponent<RectScreenFit>();
        fitter.canvas = &canvas;
        fitter.rect = &rect;
    }
    return display;
}

}  // namespace veyra
