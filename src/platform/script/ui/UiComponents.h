#pragma once
// The designer's fields of the managed panel base, for scene files. A game panel's registration
// inherits them:
//     RegisterUiServiceComponents(registry);
//     registry.Register<TitleMenu>("TitleMenu").Inherit<ManagedPanel>().Asset("bg0", &TitleMenu::bg0) ...
// Fields: "fadeTime" (seconds, 0 or more; absent: the UI service's default), "modal",
// "visibleOnStart", "focusObject" (object path), "disableInteraction".

namespace engine {

class ComponentRegistry;

void RegisterUiServiceComponents(ComponentRegistry& registry);

}  // namespace engine
