#pragma once
// Readable, namespace-qualified names of C++ types ("veyra::AndroidAchievement"), for object names
// and diagnostics.

#include <string>
#include <typeinfo>

namespace engine {

[[nodiscard]] std::string DemangledName(const std::type_info& type);

template <typename T>
[[nodiscard]] std::string TypeNameOf() {
    return DemangledName(typeid(T));
}

}  // namespace engine
