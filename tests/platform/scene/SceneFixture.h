#pragma once
// A world, a content folder made of the scene files in data/ plus a small PNG written at set-up
// (images/UI/Dot, 4 × 2 pixels), a registry with the platform's components and a recording test
// component, and a loader reading that content.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Image.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace engine::testing {

// Writes each callback it gets (with what its references point at, at Awake) to a journal, and
// carries one field of every kind.
class Recorder : public Component {
public:
    static std::vector<std::string>& Journal();

    int count = 0;
    double ratio = 0;
    std::string label;
    Vec3 offset;
    std::vector<float> weights;
    std::vector<std::string> tags;
    Ref<GameObject> target;
    Ref<Image> image;
    std::vector<Ref<GameObject>> targets;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

void RegisterRecorder(ComponentRegistry& registry);

class SceneFixture : public WorldFixture {
protected:
    SceneFixture();
    ~SceneFixture() override;

    void WriteScene(const std::string& name, const std::string& text);
    [[nodiscard]] std::string ContentPath() const { return content_.string(); }

    ComponentRegistry registry;
    std::unique_ptr<SceneLoader> loader;

private:
    TempDir dir_;
    std::filesystem::path content_;
};

}  // namespace engine::testing
