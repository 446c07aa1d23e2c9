#pragma once
// The one way a fallible operation reports failure: it returns Expected<T>, either the value or an
// Error that says what was wrong and where. The rule, and the few places that throw instead, are
// in docs/engine.md ("Reporting a failure").

#include <string>
#include <utility>
#include <variant>

namespace engine {

// `message` is the whole text, ready to be logged as it stands ("cannot open saves/1.json: No such
// file or directory"); callers log it unchanged or put their own words before it. `file` is the
// file (or record) it is about, as the failing call was given it, empty when there is none: a
// caller that acts on the file (moves it aside, names it) takes it from here, never from the text.
// `systemError` is the errno behind a failure of the system (ENOSPC, EROFS …), 0 otherwise, for a
// caller that answers a full disk differently from a missing file.
struct Error {
    std::string message;
    std::string file;
    int systemError = 0;

    // `return Fail("it is not an object").About(path);`
    [[nodiscard]] Error About(std::string name) && {
        file = std::move(name);
        return std::move(*this);
    }
};

// Builds the failure side: `return Fail("Settings.json: not an object");`
[[nodiscard]] inline Error Fail(std::string message) { return Error{std::move(message), {}, 0}; }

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
    [[nodiscard]] const std::string& file() const { return error().file; }

    template <class U>
    [[nodiscard]] T value_or(U&& fallback) const& {
        return ok() ? value() : static_cast<T>(std::forward<U>(fallback));
    }

    // A success holding `want` (a failure equals no value), as std::optional compares.
    [[nodiscard]] friend bool operator==(const Expected& got, const T& want) { return got.ok() && got.value() == want; }
    // Two successes with equal values, or two failures with the same message.
    [[nodiscard]] friend bool operator==(const Expected& a, const Expected& b) {
        if (a.ok() != b.ok()) return false;
        return a.ok() ? a.value() == b.value() : a.message() == b.message();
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
    [[nodiscard]] const std::string& file() const { return error_.file; }

private:
    Error error_;
    bool ok_ = true;
};

// The success value of an Expected<void>.
[[nodiscard]] inline Expected<void> Ok() { return {}; }

}  // namespace engine
