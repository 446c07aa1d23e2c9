#pragma once
// What a tween is known by, so that game code can stop or ask about tweens it no longer holds a
// handle to: an integer (or enum), a string, or the address of an object (`SetId(this)`). Several
// tweens may share one id; the three kinds never equal each other ("5" is not 5). The empty id is
// what a tween has until SetId, and it matches nothing, so Kill(TweenId{}) cannot sweep up every
// anonymous tween by accident.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

class TweenId {
public:
    TweenId() = default;
    TweenId(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): ids are passed as plain values
    template <std::integral T>
    TweenId(T value)  // NOLINT(google-explicit-constructor)
        : kind_(Kind::Integer), integer_(static_cast<std::int64_t>(value)) {}
    template <typename E>
    requires std::is_enum_v<E> TweenId(E value)  // NOLINT(google-explicit-constructor)
        : kind_(Kind::Integer), integer_(static_cast<std::int64_t>(value)) {}
    TweenId(const char* text)  // NOLINT(google-explicit-constructor)
        : kind_(text ? Kind::String : Kind::None), text_(text ? text : "") {}
    TweenId(std::string_view text) : kind_(Kind::String), text_(text) {}        // NOLINT
    TweenId(std::string text) : kind_(Kind::String), text_(std::move(text)) {}  // NOLINT
    TweenId(const void* object)                                                 // NOLINT(google-explicit-constructor)
        : kind_(object ? Kind::Object : Kind::None), object_(object) {}

    [[nodiscard]] bool empty() const { return kind_ == Kind::None; }

    friend bool operator==(const TweenId& a, const TweenId& b) {
        if (a.kind_ != b.kind_) return false;
        switch (a.kind_) {
            case Kind::None: return true;
            case Kind::Integer: return a.integer_ == b.integer_;
            case Kind::String: return a.text_ == b.text_;
            case Kind::Object: return a.object_ == b.object_;
        }
        return false;
    }

private:
    enum class Kind : std::uint8_t { None, Integer, String, Object };

    Kind kind_ = Kind::None;
    std::int64_t integer_ = 0;
    const void* object_ = nullptr;
    std::string text_;
};

}  // namespace engine
