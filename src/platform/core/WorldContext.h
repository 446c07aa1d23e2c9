#pragma once
// The state of one run that is reached through static names: the script engine's services and
// listeners, the game's cloud, bridge and input classes. One object of each state type, made on
// first use and destroyed with the world that owns it (newest first, once the world's objects and
// waiting coroutines are gone), so a new world starts from the state of a fresh process
// and nothing has to be reset by hand.
//
// Code that runs while no world lives (a lint, a tool) gets the process's detached context
// instead; it is never destroyed.

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

class WorldContext {
public:
    WorldContext() = default;
    ~WorldContext() { Clear(); }
    WorldContext(const WorldContext&) = delete;
    WorldContext& operator=(const WorldContext&) = delete;

    // The state of type T, made (default-constructed) on first use.
    template <typename T>
    [[nodiscard]] T& Get() {
        const std::type_index type(typeid(T));
        for (auto& slot : slots_)
            if (slot.type == type) return *static_cast<T*>(slot.object.get());
        // A state's constructor may reach other states: append only once it is built.
        auto object = std::unique_ptr<void, void (*)(void*)>(new T(), [](void* p) { delete static_cast<T*>(p); });
        T& out = *static_cast<T*>(object.get());
        slots_.push_back({type, std::move(object)});
        return out;
    }

    // Destroys every state, newest first. A destructor may still reach the states older than its
    // own (or make a new one, which is destroyed next).
    void Clear() {
        while (!slots_.empty()) {
            auto object = std::move(slots_.back().object);
            slots_.pop_back();
            object.reset();
        }
    }

    // The current world's context, or the detached one while no world lives.
    [[nodiscard]] static WorldContext& Current();

private:
    struct Slot {
        std::type_index type;
        std::unique_ptr<void, void (*)(void*)> object;
    };
    std::vector<Slot> slots_;
};

// The current world's value for a static field: what a class's design gives as a static field
// lives here, behind the class's static accessor. `Tag` (usually the owning class) tells apart
// fields of the same type; each pair names one value per world, value-initialised on first use.
template <typename Tag, typename T>
[[nodiscard]] T& WorldStatic() {
    struct Field {
        T value{};
    };
    return WorldContext::Current().Get<Field>().value;
}

}  // namespace engine
