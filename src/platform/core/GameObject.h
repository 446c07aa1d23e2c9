#pragma once
// A named object in the world's tree. It owns its children and its components; the world owns the
// roots. Objects and components are freed only at the end of a frame (or by DestroyImmediate).

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace engine {

class Component;
class World;

class GameObject final : public Object {
public:
    ~GameObject() override;

    [[nodiscard]] const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    [[nodiscard]] World& world() const { return *world_; }
    [[nodiscard]] GameObject* parent() const { return parent_; }
    // Moves this object under a new parent (nullptr: to the root), appended as the last child.
    // Local placement is kept, as UI layout expects.
    void SetParent(GameObject* newParent);
    [[nodiscard]] std::size_t childCount() const { return children_.size(); }
    [[nodiscard]] GameObject& GetChild(std::size_t index) const { return *children_.at(index); }
    [[nodiscard]] std::vector<GameObject*> children() const;
    [[nodiscard]] std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();
    [[nodiscard]] bool IsChildOf(const GameObject& ancestor) const;

    // Finds a descendant by a "/"-separated path of names, relative to this object.
    [[nodiscard]] GameObject* Find(std::string_view path) const;
    // "/Root/Child/Leaf": the names from the root down.
    [[nodiscard]] std::string Path() const;

    Transform& transform() { return transform_; }
    RectTransform& rectTransform() { return rectTransform_; }
    [[nodiscard]] const Transform& transform() const { return transform_; }
    [[nodiscard]] const RectTransform& rectTransform() const { return rectTransform_; }

    [[nodiscard]] bool IsDestroyPending() const { return destroyPending_; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }

    template <typename T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : components_)
            if (!ComponentPending(*c))
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!ComponentPending(*c))
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth-first, this object first.
    template <typename T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This object first, then each parent up to the root.
    template <typename T>
    [[nodiscard]] T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (includeInactive || o->activeInHierarchy_)
                if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Component;

    GameObject(World& world, std::string name);
    void Attach(std::unique_ptr<Component> component);
    static bool ComponentPending(const Component& c);
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (const auto& child : children_) child->CollectInChildren(out, includeInactive);
    }

    World* world_;
    std::string name_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
    RectTransform rectTransform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool surviveSceneLoad_ = false;
};

}  // namespace engine
