/*
 * Binds the names and keys that scene files use for the story screen's panels and backlog parts to
 * the classes and members behind them. Reference binds members that point at other objects, Field
 * binds plain values, and Inherit names the base class. The strings are the contract with the
 * scenes, so members can be renamed in C++ while the strings have to stay.
 */
#include "story/StoryPanelComponents.h"

#include "platform/core/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/script/localization/ManagedTextProvider.h"
#include "platform/script/ui/ManagedPanel.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "story/BackLogFakePanel.h"
#include "story/BacklogMessageUI.h"
#include "story/BacklogScreen.h"
#include "story/ControlPanel.h"
#include "story/TransitionController.h"

namespace veyra {

void RegisterStoryPanelComponents(engine::ComponentRegistry& registry) {
    registry.Register<ControlPanel>("ControlPanel")
        .Inherit<engine::ManagedPanel>()
        .Reference("buttons", &ControlPanel::buttons)
        .Reference("historyButton", &ControlPanel::historyButton)
        .Reference("settingsButton", &ControlPanel::settingsButton);
    registry.Register<BackLogFakePanel>("BackLogFakePanel")
        .Inherit<engine::ManagedPanel>()
        .Reference("closeBtn", &BackLogFakePanel::closeBtn);
    // The registered name carries a prefix that the class lacks; scenes have to write
    // "VeyraBacklogMessageUI".
    registry.Register<BacklogMessageUI>("VeyraBacklogMessageUI")
        .Reference("messageText", &BacklogMessageUI::messageText)
        .Reference("authorText", &BacklogMessageUI::authorText)
        .Reference("authorPanel", &BacklogMessageUI::authorPanel)
        .Field("minHeight", &BacklogMessageUI::minHeight)
        .Field("padding", &BacklogMessageUI::padding);
    registry.Register<BacklogCloseButton>("BacklogCloseButton").Inherit<engine::Button>();
    registry.Register<BacklogScroll>("BacklogScroll")
        .Reference("content", &BacklogScroll::content)
        .Field("keyStep", &BacklogScroll::keyStep)
        .Field("wheelStep", &BacklogScroll::wheelStep);
    registry.Register<BackGroundUI>("BackGroundUI").Inherit<engine::ManagedPanel>();
    // Author and message are each described by a pair, a text provider and a key, and the two
    // pairs are bound independently of one another.
    registry.Register<CustomMessage>("CustomMessage")
        .Reference("authorProvider", &CustomMessage::authorProvider)
        .Field("authorKey", &CustomMessage::authorKey)
        .Reference("messageProvider", &CustomMessage::messageProvider)
        .Field("messageKey", &CustomMessage::messageKey);
    // The leading underscore is part of the key, so scene files write "_animator".
    registry.Register<TransitionController>("TransitionController")
        .Reference("_animator", &TransitionController::_animator);
}

}  // namespace veyra
