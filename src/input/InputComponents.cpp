#include "input/InputComponents.h"

#include "input/ModalUIAndroidEvent.h"
#include "input/Test.h"
#include "input/ThankListAndroidEvent.h"
#include "platform/core/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/ui/UIManager.h"

namespace veyra {

void RegisterInputComponents(engine::ComponentRegistry& registry) {
    registry.Register<ThankListAndroidEvent>("ThankListAndroidEvent");
    registry.Register<ModalUIAndroidEvent>("ModalUIAndroidEvent");
    registry.Register<Test>("Test");
}

void JoinInputListeners() {
    // The UI service makes "ModalUI" in code, so its diagnostic joins it each time the engine is up.
    engine::ScriptEngine::AddInitializationFinishedListener([] {
        auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
        engine::GameObject* modal = ui ? ui->ModalRoot() : nullptr;
        if (modal && !modal->GetComponent<ModalUIAndroidEvent>()) modal->AddComponent<ModalUIAndroidEvent>();
    });
}

}  // namespace veyra
