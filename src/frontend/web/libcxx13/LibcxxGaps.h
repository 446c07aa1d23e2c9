#pragma once
// Force-included into every file of the browser build (and only there): what its libc++ 13 lacks of
// C++20 and the code uses, each only where the library does not have it.

#include <bit>
#include <charconv>

#include "platform/core/FloatChars.h"

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}
#endif

#if !defined(__cpp_lib_to_chars)
inline to_chars_result to_chars(char* first, char* last, double value) {
    return engine::float_chars::ToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return engine::float_chars::ToChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return engine::float_chars::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return engine::float_chars::FromChars(first, last, value);
}
#endif

}  // namespace std
