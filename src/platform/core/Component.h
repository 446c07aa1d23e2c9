#pragma once
// The base of every behaviour on an object.
//
// Lifecycle, as the world promises it:
//   Awake      once, when the component first finds itself on an object that is active in the
//              hierarchy: at once when added to such an object, or when its object is activated.
//              A scene loaded by the world runs Awake of all its components after the whole scene
//              is built, so references between its objects can be bound first.
//   OnEnable   right after Awake, and whenever the component becomes enabled and active again.
//   Start      once, before its first Update, in the start phase of the next World::Tick: a
//              component added during a frame starts on the next one.
//   Update     every frame while enabled and active, in creation order.
//   LateUpdate every frame after the tweens have been stepped.
//   OnDisable  whenever it stops being enabled and active (also before OnDestroy).
//   OnDestroy  once, at the end of the frame in which it (or its object) was destroyed; children
//              are destroyed before their parents. Only components that were awoken get it.

#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace engine {

class GameObject;
class World;

class Component : public Object {
public:
    ~Component() override = default;

    [[nodiscard]] GameObject& gameObject() const { return *gameObject_; }
    [[nodiscard]] World& world() const;
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] RectTransform& rectTransform() const;
    [[nodiscard]] const std::string& name() const;

    [[nodiscard]] bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    [[nodiscard]] bool isActiveAndEnabled() const { return live_; }
    [[nodiscard]] bool IsDestroyPending() const { return destroyPending_; }

    template <typename T>
    [[nodiscard]] T* GetComponent() const;
    template <typename T>
    [[nodiscard]] T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class World;
    friend class GameObject;

    GameObject* gameObject_ = nullptr;
    std::size_t updateIndex_ = 0;  // slot in the world's update list
    bool enabled_ = true;          // as set by SetEnabled
    bool live_ = false;            // awake, enabled and active in the hierarchy (OnEnable has run)
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool activationDeferred_ = false;
    bool destroyPending_ = false;
};

}  // namespace engine

#include "platform/core/GameObject.h"

namespace engine {

template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
