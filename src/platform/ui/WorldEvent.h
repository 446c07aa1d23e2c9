#pragma once
// An event reached through a static name whose listeners belong to the current world: a class the
// design gives a static event declares one of these instead, and call sites read as they would with
// a plain Event. A new world starts with no listeners; the listeners of an ended world end with it.
// `Tag` tells apart events of the same signature (usually a struct declared next to the event).

#include <cstddef>
#include <utility>

#include "platform/core/WorldContext.h"
#include "platform/ui/Event.h"

namespace engine {

template <typename Tag, typename... Args>
class WorldEvent {
public:
    using Listener = typename Event<Args...>::Listener;

    ListenerHandle AddListener(Listener listener) const { return event().AddListener(std::move(listener)); }
    bool RemoveListener(ListenerHandle handle) const { return event().RemoveListener(handle); }
    void RemoveAllListeners() const { event().RemoveAllListeners(); }
    [[nodiscard]] std::size_t listenerCount() const { return event().listenerCount(); }
    void Invoke(Args... args) const { event().Invoke(std::forward<Args>(args)...); }
    template <typename OnError>
    void InvokeEach(OnError&& onError, Args... args) const {
        event().InvokeEach(std::forward<OnError>(onError), std::forward<Args>(args)...);
    }

    // The current world's event.
    [[nodiscard]] Event<Args...>& event() const { return WorldStatic<Tag, Event<Args...>>(); }
};

}  // namespace engine
