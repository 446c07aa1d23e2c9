/*
 * Checks template names against the JSON files under "scenes" and has the scene loader build a
 * named one beneath the given parent.
 */
#include "platform/script/ui/SceneTemplates.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

SceneTemplates::SceneTemplates(const std::string& contentPath, const ComponentRegistry& registry)
    : files_(contentPath, "scenes", {".json"}), loader_(contentPath, registry) {}

bool SceneTemplates::Exists(std::string_view templateName) const {
    return !templateName.empty() && files_.Exists(templateName);
}

std::vector<GameObject*> SceneTemplates::Instantiate(std::string_view templateName, GameObject& parent) {
    // The loader logs what went wrong, naming the file and the JSON path.
    SceneLoadResult result =
        loader_.Instantiate(parent.world(), SceneSource::Named(std::string(templateName)), &parent);
    // A failed load reaches the caller only as an empty list.
    if (!result) return {};
    // Returning a member of a local would copy the vector without the explicit move.
    return std::move(result.roots);
}

}  // namespace engine
