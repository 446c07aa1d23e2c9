#pragma once
// Templates that are scene files of the content (content/scenes/<name>.json), the default source of
// the UI service. Names are resource paths, confined to the content folder; the scene loader builds
// them (all or nothing, Awake after every reference is bound).

#include <string>

#include "platform/scene/SceneLoader.h"
#include "platform/script/ResourceLoader.h"
#include "platform/script/ui/TemplateSource.h"

namespace engine {

class SceneTemplates final : public TemplateSource {
public:
    explicit SceneTemplates(const std::string& contentPath,
                            const ComponentRegistry& registry = ComponentRegistry::Shared());

    [[nodiscard]] bool Exists(std::string_view templateName) const override;
    [[nodiscard]] std::vector<GameObject*> Instantiate(std::string_view templateName, GameObject& parent) override;

    [[nodiscard]] SceneLoader& loader() { return loader_; }

private:
    ResourceLoader files_;
    SceneLoader loader_;
};

}  // namespace engine
