/*
 * Ties the names used in scene files to the members of the printer, choice and backlog components.
 * Plain values go through Field and links to other objects or components through Reference. The
 * panels inherit the managed panel's fields, so its registration is ensured before theirs.
 */
#include "platform/script/printers/PrinterComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/script/backlog/BacklogMessageUI.h"
#include "platform/script/backlog/BacklogPanel.h"
#include "platform/script/choices/ChoiceHandlerButton.h"
#include "platform/script/choices/ChoiceHandlerPanel.h"
#include "platform/script/printers/RevealableText.h"
#include "platform/script/printers/TextPrinterPanel.h"
#include "platform/script/ui/ManagedPanel.h"
#include "platform/script/ui/UiComponents.h"
#include "platform/ui/Text.h"

namespace engine {

void RegisterPrinterComponents(ComponentRegistry& registry) {
    // The lookup by type keeps the UI components from being registered a second time when the
    // caller has already done so.
    if (!registry.FindByType(typeid(ManagedPanel))) RegisterUiServiceComponents(registry);

    registry.Register<RevealableText>("RevealableText");
    // The quoted names are what scene files contain: a member can be renamed here freely, but
    // changing a string breaks scenes that use it.
    registry.Register<TextPrinterPanel>("TextPrinterPanel")
        .Inherit<ManagedPanel>()
        .Field("printerId", &TextPrinterPanel::printerId)
        .Reference("authorLabel", &TextPrinterPanel::authorLabel)
        .Reference("authorPanel", &TextPrinterPanel::authorPanel)
        .Reference("text", &TextPrinterPanel::text);
    // The button template is a Field because it holds a scene's name, while the container is a
    // link to an object.
    registry.Register<ChoiceHandlerPanel>("ChoiceHandlerPanel")
        .Inherit<ManagedPanel>()
        .Field("handlerId", &ChoiceHandlerPanel::handlerId)
        .Reference("buttonsContainer", &ChoiceHandlerPanel::buttonsContainer)
        .Field("defaultButtonTemplate", &ChoiceHandlerPanel::defaultButtonTemplate)
        .Field("addChoicesToBacklog", &ChoiceHandlerPanel::addChoicesToBacklog);
    registry.Register<ChoiceHandlerButton>("ChoiceHandlerButton").Reference("label", &ChoiceHandlerButton::label);
    registry.Register<BacklogPanel>("BacklogPanel")
        .Inherit<ManagedPanel>()
        .Field("maxMessages", &BacklogPanel::maxMessages)
        .Reference("messagesContainer", &BacklogPanel::messagesContainer)
        .Field("messageTemplate", &BacklogPanel::messageTemplate);
    // Registered without Inherit, so the managed panel's fields do not apply to it.
    registry.Register<BacklogMessageUI>("BacklogMessageUI")
        .Reference("messageText", &BacklogMessageUI::messageText)
        .Reference("authorText", &BacklogMessageUI::authorText)
        .Reference("authorPanel", &BacklogMessageUI::authorPanel);
}

}  // namespace engine
