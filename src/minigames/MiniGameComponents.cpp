/*
 * Binds the names used in scene files to the mini-game classes and their members. Scene keys go
 * straight to a member except two: the brush size passes through a setter, and the dissolve
 * material is taken from a graphic by a callback. State that a game builds while it runs, such as
 * scores and scratch textures, is not bound.
 */
#include "minigames/MiniGameComponents.h"

#include <functional>

#include "minigames/DissolveController.h"
#include "minigames/DissolveUI.h"
#include "minigames/EraseUI.h"
#include "minigames/QTEScoreComponent.h"
#include "minigames/QTEUI.h"
#include "minigames/SnappableSlider.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/script/ui/ManagedPanel.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Material.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace veyra {

void RegisterMiniGameComponents(engine::ComponentRegistry& registry) {
    // ButtonTemplate and ScoreComponent are template names, not references: QTEUI hands them to
    // the UI service whenever it needs a new target or pop-up.
    registry.Register<QTEUI>("QTEUI")
        .Inherit<engine::ManagedPanel>()
        .Reference("ScoreContainer", &QTEUI::ScoreContainer)
        .Reference("QTEContainer", &QTEUI::QTEContainer)
        .Field("ButtonTemplate", &QTEUI::ButtonTemplate)
        .Field("ScoreComponent", &QTEUI::ScoreComponent)
        .Reference("TextScore", &QTEUI::TextScore)
        .Reference("textNode", &QTEUI::textNode)
        .Reference("oven", &QTEUI::oven)
        .Field("maxWidth", &QTEUI::maxWidth)
        .Field("maxHeight", &QTEUI::maxHeight);

    registry.Register<QTEScoreComponent>("QTEScoreComponent")
        .Asset("spriteGood", &QTEScoreComponent::spriteGood)
        .Asset("spriteMiss", &QTEScoreComponent::spriteMiss)
        .Asset("spritePerfect", &QTEScoreComponent::spritePerfect)
        .Reference("animator", &QTEScoreComponent::animator)
        .Reference("imageIcon", &QTEScoreComponent::imageIcon);

    // brushSize uses the setter so that its lower limit also holds for scene values: 0.3 becomes
    // 1. The camera has no key, because GameInit takes it from the canvas.
    registry.Register<EraseUI>("EraseUI")
        .Inherit<engine::ManagedPanel>()
        .Reference("imageFrame", &EraseUI::imageFrame)
        .Property("brushSize", &EraseUI::SetBrushSize)
        .Reference("maskImage", &EraseUI::maskImage)
        .Asset("maskSprite", &EraseUI::maskSprite)
        .Reference("canvas", &EraseUI::canvas)
        .Field("revealThreshold", &EraseUI::revealThreshold);

    registry.Register<SnappableSlider>("SnappableSlider").Inherit<engine::Slider>();

    registry.Register<DissolveController>("DissolveController")
        .Reference("slider", &DissolveController::slider)
        .Reference("sourceImage", &DissolveController::sourceImage)
        .Reference("canvasGroup", &DissolveController::canvasGroup)
        // The material of the graphic named, once the file is built.
        .Custom("dissolveMaterial", [](DissolveController& controller, const nlohmann::json& value,
                                       engine::FieldContext& ctx) {
            const engine::Ref<DissolveController> self(&controller);
            ctx.Reference<engine::Graphic>(
                value, std::function<void(engine::Graphic*)>([self](engine::Graphic* graphic) {
                    // With no graphic, dissolveMaterial stays empty and the controller's Update
                    // skips the opacity copy.
                    if (!self || !graphic) return;
                    // DissolveController::OnEnable makes a material under the same condition, so
                    // an image named by both fields ends up with one shared material, whichever
                    // runs first.
                    if (!graphic->material)
                        graphic->material = std::make_shared<engine::Material>(std::string(engine::shaders::kDissolve));
                    // Shares the graphic's material instead of copying it, so the opacity written
                    // each frame reaches the graphic.
                    self->dissolveMaterial = graphic->material;
                }));
        });

    registry.Register<DissolveUI>("DissolveUI").Inherit<engine::ManagedPanel>();
}

}  // namespace veyra
