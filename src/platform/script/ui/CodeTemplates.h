#pragma once
// Templates built by C++ functions, for panels made in code (and for tests): each name maps to a
// builder that creates the template's objects under the parent it is given and returns the top one.

#include <functional>
#include <map>
#include <string>

#include "platform/script/ui/TemplateSource.h"

namespace engine {

class CodeTemplates final : public TemplateSource {
public:
    using Builder = std::function<GameObject&(GameObject& parent)>;

    CodeTemplates() = default;

    // Replaces a builder of the same name. An empty name or builder is refused with a warning.
    void Add(std::string name, Builder builder);

    [[nodiscard]] bool Exists(std::string_view templateName) const override;
    [[nodiscard]] std::vector<GameObject*> Instantiate(std::string_view templateName, GameObject& parent) override;

private:
    std::map<std::string, Builder, std::less<>> builders_;
};

}  // namespace engine
