#pragma once
// Where the UI service's templates come from: the panels named in game.json and every
// UIManager::InstantiatePrefab call go through one TemplateSource, so the place that turns a
// template name into objects is a single, replaceable thing (scene files by default, see
// SceneTemplates; templates written in C++ with CodeTemplates).

#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class TemplateSource {
public:
    virtual ~TemplateSource() = default;
    TemplateSource(const TemplateSource&) = delete;
    TemplateSource& operator=(const TemplateSource&) = delete;

    [[nodiscard]] virtual bool Exists(std::string_view templateName) const = 0;
    // Builds the template's objects under `parent` and returns its top-level objects in order; empty
    // (with the reason logged) when it cannot. Their components have awoken by the time it returns.
    [[nodiscard]] virtual std::vector<GameObject*> Instantiate(std::string_view templateName, GameObject& parent) = 0;

protected:
    TemplateSource() = default;
};

}  // namespace engine
