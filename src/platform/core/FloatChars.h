#pragma once
// Floating-point std::to_chars / std::from_chars (shortest round trip, "C" locale) for a standard
// library that has only the integer ones (libc++ 13, which the browser build compiles with). Saves
// and preferences carry numbers written this way and are shared between builds, so the text must be
// byte for byte what the standard library writes: tests compare the two where both exist. Builds
// whose library has them use the standard ones; the browser build's <charconv> gap header forwards
// to these.

#include <charconv>

namespace engine::float_chars {

[[nodiscard]] std::to_chars_result ToChars(char* first, char* last, double value);
[[nodiscard]] std::to_chars_result ToChars(char* first, char* last, float value);
// The general format: [-]digits[.digits][e[+|-]digits], inf, infinity, nan, nan(chars); no
// leading spaces or '+'. Out of range (overflow, or a non-zero that rounds to zero) leaves `value`
// as it was and says result_out_of_range.
[[nodiscard]] std::from_chars_result FromChars(const char* first, const char* last, double& value);
[[nodiscard]] std::from_chars_result FromChars(const char* first, const char* last, float& value);

}  // namespace engine::float_chars
