#pragma once
// Builds objects from scene files (content/scenes/<Name>.json, format in docs/scenes.md) or from a
// JSON value held in memory.
//
// A load is all or nothing. Everything is built under an inactive holder object, so no component
// of the new objects can wake while the build runs; references between the new objects are bound
// once the whole file is built; only then do the objects move to their place, and their Awake and
// OnEnable run after that (inside an ActivationGuard), with every reference already bound. When
// anything is wrong — unknown component type or field, a value of the wrong kind, a broken
// reference, a missing template — everything built is destroyed before a single Awake ran, one
// error naming the file and the JSON path is logged, and every problem found is returned.
//
// Pictures are the one exception when building for play (Instantiate, LoadScene): a picture that
// is missing or cannot be read or decoded is logged as an error naming it, and its field stays
// empty, so one damaged file costs that picture and not the whole panel (the title menu without
// its background still starts the game). CheckScene, which lint runs, reports them as problems.
//
// Main thread only. Instantiate works at any time, also inside a frame; LoadScene goes through
// World::LoadScene, so called during a frame the scene replaces the old one at the end of it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/AssetResolver.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneDiagnostic.h"
#include "platform/script/ResourceLoader.h"

namespace engine {

class ContentAssetResolver;
class GameObject;
class World;

// What to build: a scene file by name, or a parsed scene held in memory.
class SceneSource {
public:
    // content/scenes/<name>.json; "Panels/Choice" is content/scenes/Panels/Choice.json.
    [[nodiscard]] static SceneSource Named(std::string name);
    // `label` names the value in messages, as a file name would.
    [[nodiscard]] static SceneSource FromJson(nlohmann::json scene, std::string label = "<memory>");

    [[nodiscard]] bool isNamed() const { return named_; }
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const nlohmann::json& json() const { return json_; }

private:
    // The check sees a throw inside nlohmann::json's members that a defaulted member never reaches.
    SceneSource() = default;  // NOLINT(bugprone-exception-escape)
    bool named_ = false;
    std::string name_;  // the scene name, or the label of a value
    nlohmann::json json_;
};

struct SceneLoadResult {
    // The objects of the file's top-level list, in order; empty when the load failed.
    std::vector<GameObject*> roots;
    // Empty when the load succeeded.
    std::vector<SceneDiagnostic> diagnostics;

    [[nodiscard]] bool ok() const { return diagnostics.empty(); }
    explicit operator bool() const { return ok(); }
    // The first problem as text; "" when the load succeeded.
    [[nodiscard]] std::string error() const {
        return diagnostics.empty() ? std::string() : diagnostics.front().ToString();
    }
};

class SceneLoader {
public:
    // Without an asset resolver the loader reads images from the content folder itself.
    explicit SceneLoader(std::string contentPath, const ComponentRegistry& registry = ComponentRegistry::Shared(),
                         AssetResolver* assets = nullptr);
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // Builds the source's objects as the last children of `parent` (at the root when null).
    [[nodiscard]] SceneLoadResult Instantiate(World& world, const SceneSource& source, GameObject* parent = nullptr);

    // Replaces the world's scene (World::LoadScene) with the named file's objects. The file is built
    // and checked first: when it fails, the current scene stays as it is. Only a reference into the
    // world ("/…") is resolved after the old scene has gone; when that fails, the new objects are
    // destroyed again and the world is left without them.
    SceneLoadResult LoadScene(World& world, const std::string& name);

    // Every problem of a scene, found by building it in a scratch world that nobody sees (no Awake
    // runs). References into the world ("/…") are only checked for their form.
    [[nodiscard]] std::vector<SceneDiagnostic> CheckScene(const SceneSource& source);
    // CheckScene of every file under content/scenes/.
    [[nodiscard]] std::vector<SceneDiagnostic> CheckAllScenes();

    // A template that "template": name finds before looking for content/scenes/<name>.json.
    void AddTemplate(std::string name, nlohmann::json scene);

    [[nodiscard]] const ComponentRegistry& registry() const { return registry_; }
    [[nodiscard]] AssetResolver& assets() { return *assets_; }

private:
    friend class SceneBuild;

    struct LoadedFile {     // NOLINT(bugprone-exception-escape): as SceneSource's
        std::string label;  // "scenes/Title.json"
        nlohmann::json json;
        bool found = false;
        std::string error;  // why it could not be read or parsed; "" when it was
    };
    [[nodiscard]] std::shared_ptr<const LoadedFile> LoadFile(const std::string& name);

    std::string contentPath_;
    const ComponentRegistry& registry_;
    std::unique_ptr<ContentAssetResolver> ownedAssets_;
    AssetResolver* assets_;
    ResourceLoader scenes_;
    std::unordered_map<std::string, std::shared_ptr<const LoadedFile>> templates_;
    struct CachedFile {
        std::shared_ptr<const LoadedFile> file;
        std::filesystem::file_time_type written;
        std::uintmax_t size = 0;
    };
    std::unordered_map<std::string, CachedFile> files_;  // read from content/scenes/, by path
};

}  // namespace engine
