#pragma once
// A list of listeners that a widget raises: a button's click, a slider's or a toggle's value change.
// Invoke calls the listeners in the order they were added, at once, on the caller's stack.
//
// A listener may add or remove listeners (itself included) while the event runs: a removed one is
// not called again, even later in the same Invoke; one added during Invoke is first called by the
// next Invoke. A listener that throws stops the Invoke and the exception reaches the caller; the
// event stays usable.
//
// Not specific to UI; it lives here until core wants it.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Names one listener of one event; the zero handle names nothing.
struct ListenerHandle {
    std::uint64_t id = 0;
    [[nodiscard]] explicit operator bool() const { return id != 0; }
    friend bool operator==(ListenerHandle, ListenerHandle) = default;
};

template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // An empty function is not added and gets the zero handle.
    ListenerHandle AddListener(Listener listener) {
        if (!listener) return {};
        const ListenerHandle handle{nextId_++};
        entries_.push_back({handle.id, std::make_shared<Listener>(std::move(listener))});
        return handle;
    }

    // False when the handle names no listener of this event (already removed, or another event's).
    bool RemoveListener(ListenerHandle handle) {
        if (!handle) return false;
        for (auto& e : entries_) {
            if (e.id == handle.id) {
                e.id = 0;
                Sweep();
                return true;
            }
        }
        return false;
    }

    void RemoveAllListeners() {
        for (auto& e : entries_) e.id = 0;
        Sweep();
    }

    [[nodiscard]] std::size_t listenerCount() const {
        std::size_t n = 0;
        for (const auto& e : entries_) n += e.id != 0 ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        // Entries are only marked while an Invoke walks them, so the function that is running is
        // never destroyed under its own feet; the sweep happens when the outermost Invoke ends.
        const InvokeScope scope(*this);
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (entries_[i].id == 0) continue;
            // Held by a second owner: a listener that adds listeners may reallocate the list.
            const std::shared_ptr<Listener> call = entries_[i].listener;
            (*call)(args...);
        }
    }

    // Like Invoke, but a listener that throws does not keep the later ones from being called: the
    // exception goes to onError(std::exception_ptr) and the walk goes on. For notifications whose
    // listeners are independent of each other (every handler of one key press).
    template <typename OnError>
    void InvokeEach(OnError&& onError, Args... args) {
        const InvokeScope scope(*this);
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (entries_[i].id == 0) continue;
            const std::shared_ptr<Listener> call = entries_[i].listener;
            // Exception boundary: a listener that throws is reported through onError and the others
            // still hear the event (docs/engine.md, "Reporting a failure").
            try {
                (*call)(args...);
            } catch (...) {
                onError(std::current_exception());
            }
        }
    }

private:
    struct Entry {
        std::uint64_t id;  // 0 once removed
        std::shared_ptr<Listener> listener;
    };

    class InvokeScope {
    public:
        explicit InvokeScope(Event& e) : event_(e) { ++event_.depth_; }
        ~InvokeScope() {
            --event_.depth_;
            event_.Sweep();
        }
        InvokeScope(const InvokeScope&) = delete;
        InvokeScope& operator=(const InvokeScope&) = delete;

    private:
        Event& event_;
    };

    void Sweep() {
        if (depth_ == 0) std::erase_if(entries_, [](const Entry& en) { return en.id == 0; });
    }

    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    int depth_ = 0;
};

}  // namespace engine
