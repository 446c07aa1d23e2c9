#pragma once
// What a field binder sees while the scene loader applies one component's fields: the object being
// built, the JSON path of the value (for error messages), the asset resolver, and the way to ask for
// a reference to another object. Binders never throw and never log: they report a problem with
// Fail() and the loader turns it into one diagnostic naming the file and the JSON path.
//
// References are not resolved while the binder runs (the object they name may not exist yet): the
// binder hands over a callback and the loader calls it once the whole file is built, before any
// component of the new objects wakes.

#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/TypeName.h"
#include "platform/scene/SceneDiagnostic.h"

namespace engine {

class AssetResolver;
class Component;
class Sprite;
class Texture2D;

// "engine::Image" -> "Image": the names writers see in messages.
[[nodiscard]] std::string ShortTypeName(std::string demangled);
template <typename T>
[[nodiscard]] std::string ShortTypeNameOf() {
    return ShortTypeName(TypeNameOf<T>());
}

// The root objects of one file (a scene or a template), by the names the file gives them: relative
// reference paths start from these.
struct ReferenceScope {
    std::vector<std::pair<std::string, Ref<GameObject>>> roots;
};

// A reference waiting for the whole file to be built.
struct PendingReference {
    std::string file;
    std::string jsonPath;
    std::string objectPath;  // as written: "Printer/Text" or "/UI/ModalUI"
    std::shared_ptr<const ReferenceScope> scope;
    // Binds the found object; returns "" or what is wrong with it ("no Text on 'Printer'").
    std::function<std::string(GameObject&)> bind;

    [[nodiscard]] bool absolute() const { return !objectPath.empty() && objectPath.front() == '/'; }
};

class FieldContext {
public:
    using Json = nlohmann::json;

    struct Sinks {
        std::vector<SceneDiagnostic>* diagnostics = nullptr;
        std::vector<PendingReference>* references = nullptr;
        AssetResolver* assets = nullptr;
        // When set (a build for play), an asset that cannot be had is recorded here and its field
        // left empty instead of failing the build.
        std::vector<SceneDiagnostic>* missingAssets = nullptr;
    };

    FieldContext(Sinks sinks, std::string file, std::string basePath, GameObject& object,
                 std::shared_ptr<const ReferenceScope> scope);
    FieldContext(const FieldContext&) = delete;
    FieldContext& operator=(const FieldContext&) = delete;

    [[nodiscard]] GameObject& object() const { return *object_; }
    [[nodiscard]] const std::string& file() const { return file_; }
    // JSON pointer of the value being read.
    [[nodiscard]] std::string path() const;

    // Records a problem with the value being read.
    void Fail(std::string message);
    [[nodiscard]] std::size_t failures() const { return failures_; }

    // Descends into a member or an element for the messages of what is read inside it.
    class Scope {
    public:
        Scope(FieldContext& context, std::string_view key);
        Scope(FieldContext& context, std::size_t index);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        FieldContext& context_;
        std::size_t mark_;  // the path's length before this scope
    };

    // Null when the resolver cannot give it (the reason is recorded: as a failure, or as a missing
    // asset when the sinks take those).
    [[nodiscard]] std::shared_ptr<Sprite> LoadSprite(const Json& value);
    [[nodiscard]] std::shared_ptr<Texture2D> LoadTexture(const Json& value);

    // An object path (or null / "" for none). `assign` gets the object (T = GameObject) or its first
    // T component once the file is built; it is not called for none or when the reference is broken.
    template <typename T>
    void Reference(const Json& value, std::function<void(T*)> assign) {
        std::string objectPath;
        if (!ReadReferencePath(value, objectPath)) return;
        const std::string shown = objectPath;
        AddReference(std::move(objectPath), [assign = std::move(assign), shown](GameObject& target) -> std::string {
            if constexpr (std::is_same_v<T, GameObject>) {
                assign(&target);
                return "";
            } else {
                T* component = target.GetComponent<T>();
                if (!component) return "no " + ShortTypeNameOf<T>() + " on '" + shown + "'";
                assign(component);
                return "";
            }
        });
    }

private:
    // The path of an image field, or nullptr (with the failure noted) when there is none to load.
    [[nodiscard]] const std::string* AssetPath(const Json& value);
    bool ReadReferencePath(const Json& value, std::string& objectPath);
    void AddReference(std::string objectPath, std::function<std::string(GameObject&)> bind);
    void AssetMissing(std::string message);

    Sinks sinks_;
    std::string file_;
    // The JSON pointer so far, escaped; scopes append to it and cut it back, so descending costs no
    // allocation (a scene file has thousands of values, and only a broken one needs its path).
    std::string path_;
    GameObject* object_;
    std::shared_ptr<const ReferenceScope> scope_;
    std::size_t failures_ = 0;
};

// Escapes one JSON pointer token ("a/b" -> "a~1b").
[[nodiscard]] std::string JsonPointerToken(std::string_view key);

}  // namespace engine
