#pragma once
// An owning pointer for the async library's intrusively counted states (cancellation and task
// outcomes). The counts are plain integers: everything runs on the main thread.

#include <utility>

namespace engine::detail {

template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    explicit RefPtr(T* p) : p_(p) {
        if (p_) p_->AddRef();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~RefPtr() {
        if (p_) p_->Release();
    }

    [[nodiscard]] T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    [[nodiscard]] explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

}  // namespace engine::detail
