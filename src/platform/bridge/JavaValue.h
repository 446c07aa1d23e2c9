#pragma once
// The values that cross the Java bridge, and the error a Java call raises. A Java static method
// takes and returns only these: text is a String, a 64-bit integer a long, bytes a byte[], and the
// empty alternative is void (as a result) or null.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using JavaValue = std::variant<std::monostate, std::string, std::int64_t, std::vector<std::uint8_t>>;

// Raised by JavaBridge::CallStatic for a missing Java side, an unknown class or method, arguments
// of the wrong types, or a failure inside the Java side.
class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "String", "long", "byte[]" or "null": the Java name of the value's type, for error messages.
[[nodiscard]] const char* JavaTypeName(const JavaValue& value);
// "(String, long)": a call's argument types, as Java writes a signature.
[[nodiscard]] std::string JavaSignature(const std::vector<JavaValue>& args);

}  // namespace engine
