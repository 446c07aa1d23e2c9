#pragma once
// The one way an operation that reads outside input (files, cloud records, scripts, scenes,
// preferences, bridge answers) reports failure: it returns Expected<T>, either the value or an
// Error whose message says what was wrong and where, ready to be logged as it stands.
// Exceptions stay for programming errors and for the coroutine machinery, which logs them.

#include <string>
#include <utility>
#include <variant>

namespace engine {

struct Error {
    std::string message;
};

// Builds the failure side: `return Fail("Settings.json: not an object");`
[[nodiscard]] inline Error Fail(std::string message) { return Error{std::move(message)}; }

template <class T>
class [[nodiscard]] Expected {
public:
    Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}      // NOLINT(google-explicit-constructor)
    Expected(Error error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT(google-explicit-constructor)

    [[nodiscard]] bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    [[nodiscard]] T& value() & { return std::get<0>(state_); }
    [[nodiscard]] const T& value() const& { return std::get<0>(state_); }
    [[nodiscard]] T&& value() && { return std::get<0>(std::move(state_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    [[nodiscard]] const Error& error() const { return std::get<1>(state_); }
    [[nodiscard]] const std::string& message() const { return error().message; }

    template <class U>
    [[nodiscard]] T value_or(U&& fallback) const& {
        return ok() ? value() : static_cast<T>(std::forward<U>(fallback));
    }

private:
    std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Expected<void> {
public:
    Expected() = default;
    Expected(Error error) : error_(std::move(error)), ok_(false) {}  // NOLINT(google-explicit-constructor)

    [[nodiscard]] bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    [[nodiscard]] const Error& error() const { return error_; }
    [[nodiscard]] const std::string& message() const { return error_.message; }

private:
    Error error_;
    bool ok_ = true;
};

// The success value of an Expected<void>.
[[nodiscard]] inline Expected<void> Ok() { return {}; }

}  // namespace engine
