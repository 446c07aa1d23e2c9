/*
 * Keeps one heap-allocated record for each registered name, with two indexes of plain pointers
 * into that storage, by name and by C++ type. Records are rewritten in place and stay until the
 * registry goes, so a pointer from a lookup or the reference a binding writes its fields through
 * remains valid when more types are added.
 */
#include "platform/scene/ComponentRegistry.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/PlatformComponents.h"

namespace engine {

const FieldBinder* ComponentType::FindField(std::string_view fieldName) const {
    for (const auto& field : fields)
        if (field.name == fieldName) return &field;
    return nullptr;
}

ComponentRegistry& ComponentRegistry::Shared() {
    static ComponentRegistry shared;
    // Runs once, on the first call. It passes `shared` along because calling Shared() from inside
    // this initialiser would re-enter it.
    static const bool registered = [] {
        RegisterPlatformComponents(shared);
        return true;
    }();
    (void)registered;
    return shared;
}

ComponentType& ComponentRegistry::Add(std::string typeName, std::type_index type) {
    if (const auto it = byName_.find(typeName); it != byName_.end()) {
        Log::Warning("Scene component type '" + typeName +
                     "' is registered again; the new registration replaces the old one");
        ComponentType& existing = *it->second;
        // The class may since have been registered under another name; its type entry then points
        // to that record and must stay.
        if (byType_[existing.type] == &existing) byType_.erase(existing.type);
        // Clears the old factory and fields but keeps the address, so byName_ needs no change.
        existing = ComponentType{};
        existing.name = std::move(typeName);
        existing.type = type;
        byType_[type] = &existing;
        return existing;
    }
    auto owned = std::make_unique<ComponentType>();
    owned->name = typeName;
    owned->type = type;
    ComponentType& ref = *owned;
    types_.push_back(std::move(owned));
    byName_.emplace(std::move(typeName), &ref);
    // When one class is registered under two names, FindByType gives the later one.
    byType_[type] = &ref;
    return ref;
}

const ComponentType* ComponentRegistry::Find(std::string_view typeName) const {
    const auto it = byName_.find(std::string(typeName));
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::FindByType(std::type_index type) const {
    const auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> names;
    names.reserve(byName_.size());
    for (const auto& [name, type] : byName_) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
