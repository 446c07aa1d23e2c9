#pragma once
// The designer's fields of the printer, choice and backlog components, for scene files:
//   RevealableText        (no fields; needs a Text on its object)
//   TextPrinterPanel      managed panel fields + "printerId", "authorLabel" (Text), "authorPanel"
//                         (object), "text" (RevealableText)
//   ChoiceHandlerPanel    managed panel fields + "handlerId", "buttonsContainer" (object),
//                         "defaultButtonTemplate" (scene name), "addChoicesToBacklog"
//   ChoiceHandlerButton   "label" (Text)
//   BacklogPanel          managed panel fields + "maxMessages", "messagesContainer" (object),
//                         "messageTemplate" (scene name)
//   BacklogMessageUI      "messageText", "authorText" (Text), "authorPanel" (object)
// Registers the managed panel's own fields first when the registry lacks them. The game's panels
// that derive from these inherit their fields: registry.Register<X>("X").Inherit<ChoiceHandlerPanel>().

namespace engine {

class ComponentRegistry;

void RegisterPrinterComponents(ComponentRegistry& registry);

}  // namespace engine
