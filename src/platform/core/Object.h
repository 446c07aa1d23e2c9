#pragma once
// Base of everything the world owns (objects and components). A Ref<T> to it reads as empty
// once the engine has freed it, so a stored reference can outlive its target safely.

#include <memory>

namespace engine {

class Object {
public:
    Object() : life_(std::make_shared<bool>(true)) {}
    virtual ~Object() { *life_ = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

private:
    template <typename T>
    friend class Ref;
    std::shared_ptr<bool> life_;
};

// A non-owning reference that knows whether its target still exists.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {  // NOLINT(google-explicit-constructor): as easy as a pointer
        if (target) life_ = static_cast<const Object*>(target)->life_;
    }
    Ref(T& target) : Ref(&target) {}  // NOLINT(google-explicit-constructor)

    [[nodiscard]] T* get() const { return life_ && *life_ ? ptr_ : nullptr; }
    [[nodiscard]] explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    // True when it once pointed at something that no longer exists.
    [[nodiscard]] bool IsDangling() const { return life_ && !*life_; }
    void Reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<bool> life_;
};

}  // namespace engine
