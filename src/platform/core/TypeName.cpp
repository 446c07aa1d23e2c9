/*
 * Turns a type's mangled ABI name into readable text.
 */
#include "platform/core/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace engine {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so free must release it, not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? demangled.get() : type.name();
}

}  // namespace engine
