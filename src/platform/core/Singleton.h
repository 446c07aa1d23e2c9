#pragma once
// Single instances, reached through a static instance() accessor. Each closed type (one per T) has
// its own storage, in the current world's context: a new world starts with none stored. Main
// thread only: registration order decides what is stored.
//
// The game's foundation, apart from its classes: every game folder derives from these bases, so they
// sit below all of them, next to the engine's core they build on, and keep the game's namespace.

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/core/DataAsset.h"
#include "platform/core/Log.h"
#include "platform/core/TypeName.h"
#include "platform/core/World.h"
#include "platform/core/WorldContext.h"

namespace veyra {

// A plain object that stores itself on construction; the newest one wins.
template <typename T>
class Singleton {
public:
    // Possibly none.
    [[nodiscard]] static T* instance() { return stored(); }

protected:
    Singleton() { stored() = static_cast<T*>(this); }
    // A garbage-collected runtime would keep the stored object alive; here its owner can delete it,
    // so the stored pointer is cleared rather than left dangling.
    ~Singleton() {
        if (stored() == static_cast<T*>(this)) stored() = nullptr;
    }
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    static T*& stored() { return engine::WorldStatic<Singleton, T*>(); }
};

// A component that stores itself when created; a later component replaces an earlier one, without
// a duplicate check. The stored reference outlives a destroyed component and then reads as none.
template <typename T>
class SingletonBehaviour : public engine::Component {
public:
    [[nodiscard]] static T* instance() { return stored().get(); }

protected:
    SingletonBehaviour() = default;
    // Creation hook: derived components that override it call the base first.
    void Awake() override { stored() = engine::Ref<T>(static_cast<T*>(this)); }
    // Destruction hook: deliberately leaves the stored reference alone.
    void OnDestroy() override {}

private:
    static engine::Ref<T>& stored() { return engine::WorldStatic<SingletonBehaviour, engine::Ref<T>>(); }
};

// A plain object created with its parameterless constructor on first access.
template <typename T>
class ACSingleton {
public:
    [[nodiscard]] static T& instance() {
        std::unique_ptr<T>& stored = engine::WorldStatic<ACSingleton, std::unique_ptr<T>>();
        if (!stored) stored.reset(new T());
        return *stored;
    }

protected:
    ACSingleton() = default;
    ACSingleton(const ACSingleton&) = delete;
    ACSingleton& operator=(const ACSingleton&) = delete;
};

// A component made on first access, on a new object named after T's full type name that survives
// scene loads while the game is playing. A T component created while an instance is stored destroys
// the stored instance's object at once; it does not store itself (the next access makes a new one).
template <typename T>
class ACSingletonBehaviour : public engine::Component {
public:
    // None when there is no world to create it in.
    [[nodiscard]] static T* instance() {
        if (!stored()) CreateInstance();
        return stored().get();
    }

protected:
    ACSingletonBehaviour() = default;
    void Awake() override {
        T* stored = ACSingletonBehaviour::stored().get();
        if (!stored || stored == this) return;
        if (&stored->gameObject() == &gameObject()) {
            // Destroying our own object from inside our own creation would pull the floor away.
            world().Destroy(*stored);
        } else {
            world().DestroyImmediate(stored->gameObject());
        }
    }
    void OnDestroy() override {}

private:
    static void CreateInstance() {
        engine::World* world = engine::World::Current();
        if (!world) {
            engine::Log::Error("ACSingletonBehaviour<" + engine::TypeNameOf<T>() +
                               ">: no world to create the instance in");
            return;
        }
        engine::GameObject& object = world->CreateObject(engine::TypeNameOf<T>());
        T& component = object.AddComponent<T>();
        stored() = engine::Ref<T>(&component);
        if (world->application().isPlaying()) world->DontDestroyOnLoad(object);
    }

    static engine::Ref<T>& stored() { return engine::WorldStatic<ACSingletonBehaviour, engine::Ref<T>>(); }
};

// A data asset that nothing in the game registers yet: reading it before one is stored is an error.
template <typename T>
class ACSingletonAsset : public engine::DataAsset {
public:
    // Throws by design: reading an asset nothing stored is a programming error (docs/engine.md, "Reporting a failure").
    [[nodiscard]] static T& instance() {
        T* stored = engine::WorldStatic<ACSingletonAsset, T*>();
        if (!stored) throw std::runtime_error("not handled");
        return *stored;
    }

protected:
    ACSingletonAsset() = default;
    static inline std::string s_resoucePath = "";
};

namespace ExtendEnum {

// The enumeration value as an integer; the game's enumerations are all 32-bit.
template <typename E>
requires std::is_enum_v<E>
[[nodiscard]] constexpr int ToInt(E e) {
    static_assert(sizeof(std::underlying_type_t<E>) <= sizeof(int), "ToInt takes 32-bit enumerations");
    return static_cast<int>(e);
}

}  // namespace ExtendEnum

}  // namespace veyra
