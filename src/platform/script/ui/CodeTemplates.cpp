#include "platform/script/ui/CodeTemplates.h"

#include <exception>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

void CodeTemplates::Add(std::string name, Builder builder) {
    if (name.empty() || !builder) {
        Log::Warning("UI: a code template needs a name and a builder");
        return;
    }
    builders_.insert_or_assign(std::move(name), std::move(builder));
}

bool CodeTemplates::Exists(std::string_view templateName) const { return builders_.contains(templateName); }

std::vector<GameObject*> CodeTemplates::Instantiate(std::string_view templateName, GameObject& parent) {
    const auto it = builders_.find(templateName);
    if (it == builders_.end()) {
        Log::Error("UI: no code template named '" + std::string(templateName) + "'");
        return {};
    }
    // Built like a scene: references between the new objects are bound before any Awake runs.
    const std::size_t before = parent.childCount();
    GameObject* top = nullptr;
    // Exception boundary: the builder is game code called back (docs/engine.md, "Reporting a failure").
    try {
        const World::ActivationGuard guard(parent.world());
        top = &it->second(parent);
    } catch (const std::exception& e) {
        top = nullptr;
        Log::Error("UI: the code template '" + std::string(templateName) + "' failed: " + e.what());
    }
    if (!top) {
        // Whatever the builder managed to add goes, so no half-made panel is left running.
        for (std::size_t i = parent.childCount(); i > before; --i) parent.world().Destroy(parent.GetChild(i - 1));
        return {};
    }
    return {top};
}

}  // namespace engine
