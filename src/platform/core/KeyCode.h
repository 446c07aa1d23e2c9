#pragma once
// Key codes. The numbers are the ones the game's design quotes (arrows 273–276, letters by their
// lower-case ASCII values), so a code written in a script or a preference means the same key here.

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class KeyCode : std::int32_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    LeftShift = 304,
    LeftControl = 306,
};

// "Up", "Down", "Left", "Right", "A" … "Z", "0" … "9", "Escape", "Space", "Return" (also "Enter"),
// "Backspace", "Tab", "Delete", "F1" … "F12", "Shift", "Control"; case-insensitive.
[[nodiscard]] std::optional<KeyCode> KeyCodeFromName(std::string_view name);
[[nodiscard]] std::string_view KeyCodeName(KeyCode key);

}  // namespace engine
