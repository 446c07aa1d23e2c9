/*
 * Edits the preview's sample objects directly in the JSON tree of a scene. The adding steps append
 * children to the holder, the renaming step changes the objects in place, and the last step only
 * reads. No state is kept between calls: what has been done already is read from the object names
 * in the holder, so a change to the naming scheme must be made in the adding and renaming steps
 * together.
 */
#include "text/tools/AutoAddManagedText.h"

#include <string_view>

#include "platform/core/Log.h"

namespace veyra {

namespace {

using Json = AutoAddManagedText::Json;

constexpr std::string_view kProvider = "ManagedTextProvider";
constexpr std::string_view kCharacterPrefix = "CharacterText";

// A template so that it serves both const and mutable objects. It returns the first provider only,
// as a pointer into the object's components array, which must not grow or shrink while the pointer
// is in use.
template <typename J>
J* ProviderOf(J& object) {
    const auto components = object.find("components");
    if (components == object.end() || !components->is_array()) return nullptr;
    for (J& component : *components)
        if (component.is_object() && component.value("type", "") == kProvider) return &component;
    return nullptr;
}

// Every object below `object` (not itself), depth first, inactive ones included.
template <typename J, typename Visit>
void ForEachBelow(J& object, const Visit& visit) {
    const auto children = object.find("children");
    if (children == object.end() || !children->is_array()) return;
    for (J& child : *children) {
        if (!child.is_object()) continue;
        // The visitor runs before the descent and may change the child's fields, but must not add
        // to or remove from the array being walked.
        visit(child);
        ForEachBelow(child, visit);
    }
}

// Looks at direct children only, not deeper.
bool HasChildNamed(const Json& holder, const std::string& name) {
    const auto children = holder.find("children");
    if (children == holder.end() || !children->is_array()) return false;
    for (const Json& child : *children)
        if (child.is_object() && child.value("name", "") == name) return true;
    return false;
}

void AddSample(Json& holder, const std::string& key) {
    // A missing field is created here as null, which the next line turns into an array.
    Json& children = holder["children"];
    if (!children.is_array()) children = Json::array();
    children.push_back(Json{
        {"name", key}, {"components", Json::array({Json{{"type", kProvider}, {"category", "Script"}, {"key", key}}})}});
}

}  // namespace

std::string AutoAddManagedText::PlayerKey(int i) {
    // Fourteen keys per ending, each numbered from 1 again: 14 gives "G_END1_PlayerText14", 15
    // gives "G_END2_PlayerText1" and 29 gives "G_END3_PlayerText1". The argument's range is not
    // checked.
    if (i <= 14) return "G_END1_PlayerText" + std::to_string(i);
    if (i <= 28) return "G_END2_PlayerText" + std::to_string(i - 14);
    return "G_END3_PlayerText" + std::to_string(i - 28);
}

int AutoAddManagedText::InitPlayer(Json& holder) const {
    int added = 0;
    // A fixed range: the three endings have fourteen samples each, whatever playerTextCount says.
    for (int i = 1; i <= 42; ++i) {
        const std::string key = PlayerKey(i);
        if (HasChildNamed(holder, key)) continue;
        AddSample(holder, key);
        ++added;
    }
    return added;
}

int AutoAddManagedText::InitCharacter(Json& holder) const {
    int added = 0;
    for (int i = 1; i <= characterTextCount; ++i) {
        const std::string key = std::string(kCharacterPrefix) + std::to_string(i);
        // The second name is the one SetCharacter leaves behind. Without that test, a run after
        // the renaming would add "CharacterText3" again beside "G_END1_CharacterText3".
        if (HasChildNamed(holder, key) || HasChildNamed(holder, "G_END1_" + key)) continue;
        AddSample(holder, key);
        ++added;
    }
    return added;
}

int AutoAddManagedText::SetCharacter(Json& holder) const {
    int renamed = 0;
    ForEachBelow(holder, [&](Json& object) {
        Json* provider = ProviderOf(object);
        const std::string name = object.value("name", "");
        // A renamed object begins with "G_END1_" and so fails this test, which keeps the prefix
        // from being added twice.
        if (!provider || !name.starts_with(kCharacterPrefix)) return;
        const std::string newName = "G_END1_" + name;
        // The name exists, since an absent one reads as empty and was turned away above, so this
        // overwrites it in its place.
        object["name"] = newName;
        (*provider)["key"] = newName;
        engine::Log::Info(newName);
        ++renamed;
    });
    return renamed;
}

std::vector<std::string> AutoAddManagedText::FindEmpty(const Json& holder) const {
    std::vector<std::string> empty;
    ForEachBelow(holder, [&](const Json& object) {
        const Json* provider = ProviderOf(object);
        if (!provider) return;
        const auto category = provider->find("category");
        // A category that is missing, not a string or "" falls through and is reported.
        if (category != provider->end() && category->is_string() && !category->get<std::string>().empty()) return;
        const std::string name = object.value("name", "");
        engine::Log::Warning(name + " is Empty!!");
        empty.push_back(name);
    });
    return empty;
}

}  // namespace veyra
