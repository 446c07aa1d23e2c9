#pragma once
// How the story's commands reach their panels: through the UI service, by class or marker
// interface. A panel that is not there is the script engine's ordinary command error.

#include <stdexcept>
#include <string>

#include "platform/core/TypeName.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/ui/UIManager.h"

namespace veyra {

template <typename T>
[[nodiscard]] T* FindPanel() {
    auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
    return ui ? ui->GetUI<T>() : nullptr;
}

template <typename T>
[[nodiscard]] T& RequirePanel() {
    if (T* panel = FindPanel<T>()) return *panel;
    throw std::runtime_error("the UI service has no " + engine::TypeNameOf<T>() + " panel");
}

}  // namespace veyra
