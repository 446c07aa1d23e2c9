/*
 * Holds a shader's float properties in one map, where declaring overwrites and setting adds what
 * is missing; a name the constructor does not recognise starts with no properties.
 */
#include "platform/ui/Material.h"

namespace engine {

Material::Material(std::string shaderName) : shaderName_(std::move(shaderName)) {
    if (shaderName_ == shaders::kDissolve) {
        DeclareFloat(std::string(shaders::kDissolveValue), 0);
        DeclareFloat(std::string(shaders::kCanvasGroupAlpha), 1);
    }
}

// Declaring a property again resets it to the given default and drops a value set earlier.
void Material::DeclareFloat(std::string propertyName, float defaultValue) {
    floats_.insert_or_assign(std::move(propertyName), defaultValue);
}

void Material::SetFloat(std::string_view propertyName, float value) {
    // The map's transparent comparator lets a string_view search directly; a std::string is built
    // only to insert.
    if (auto it = floats_.find(propertyName); it != floats_.end())
        it->second = value;
    else
        floats_.emplace(std::string(propertyName), value);
}

float Material::GetFloat(std::string_view propertyName) const {
    const auto it = floats_.find(propertyName);
    return it != floats_.end() ? it->second : 0.0f;
}

bool Material::HasProperty(std::string_view propertyName) const { return floats_.find(propertyName) != floats_.end(); }

}  // namespace engine
