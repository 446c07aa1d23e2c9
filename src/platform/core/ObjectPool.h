#pragma once
// Keeps released items for reuse so a game that shows the same kind of object again and again
// (tap targets, pop-ups) does not build and destroy one per use. Items come back first in, first out:
// the one released longest ago is handed out first, so a reused object has had the most time to
// settle (a fade, a sound) since it was let go.
//
// The hooks are optional: create builds a new item when none is pooled; onGet runs on every item
// handed out, new or reused; onRelease when one comes back; onDestroy for each pooled item that
// Clear() (or the pool's end) lets go. Items still handed out belong to the caller.
//
// Releasing an item that is already in the pool is a mistake that would hand it out twice; it is
// logged and ignored.

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <utility>

#include "platform/core/Log.h"

namespace engine {

template <typename T>
class ObjectPool {
public:
    struct Hooks {
        std::function<T()> create;
        std::function<void(T&)> onGet;
        std::function<void(T&)> onRelease;
        std::function<void(T&)> onDestroy;
    };

    explicit ObjectPool(Hooks hooks = {}) : hooks_(std::move(hooks)) {}
    ~ObjectPool() { Clear(); }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // The oldest pooled item, or a new one from create (a default T without it).
    [[nodiscard]] T Get() {
        T item = TakeOrCreate();
        if (hooks_.onGet) hooks_.onGet(item);
        return item;
    }

    void Release(T item) {
        if (std::find(pooled_.begin(), pooled_.end(), item) != pooled_.end()) {
            Log::Error("ObjectPool: an item was released twice; the second release is ignored");
            return;
        }
        if (hooks_.onRelease) hooks_.onRelease(item);
        pooled_.push_back(std::move(item));
    }

    // Lets every pooled item go (through onDestroy).
    void Clear() {
        std::deque<T> items;
        items.swap(pooled_);
        if (hooks_.onDestroy)
            for (T& item : items) hooks_.onDestroy(item);
        created_ -= std::min(created_, items.size());
    }

    // Forgets the pooled items without onDestroy, for when their owner already destroyed them.
    void Forget() {
        created_ -= std::min(created_, pooled_.size());
        pooled_.clear();
    }

    [[nodiscard]] std::size_t countInactive() const { return pooled_.size(); }
    // Items made by this pool that are still around (handed out or pooled).
    [[nodiscard]] std::size_t countAll() const { return created_; }

private:
    T TakeOrCreate() {
        if (!pooled_.empty()) {
            T item = std::move(pooled_.front());
            pooled_.pop_front();
            return item;
        }
        ++created_;
        return hooks_.create ? hooks_.create() : T{};
    }

    Hooks hooks_;
    std::deque<T> pooled_;
    std::size_t created_ = 0;
};

}  // namespace engine
