/*
 * Converts the settings and global records to and from JSON. Writing has a tree form and a direct
 * text form; reading goes from text to tree to record, with both maps taken by TakeMember.
 * CheckJsonText sends a cheap outline through the same FromJson, so its verdict follows the same
 * rules as a real read.
 */
#include "platform/script/state/ServiceStateRecord.h"

#include "platform/script/state/SaveCodec.h"
#include "platform/script/state/SaveJsonReader.h"

namespace engine {

namespace {

// Leaves `out` empty when the member is missing; false (with the reason) when it is not an object.
bool TakeMember(StateMap::Json& json, const char* name, StateMap& out, std::string* error) {
    // The map is moved out of the tree, so each member can be taken only once.
    const auto it = json.find(name);
    if (it == json.end() || it->is_null()) return true;
    std::string why;
    auto map = SaveCodec::TakeMap(std::move(*it), &why);
    if (!map) {
        if (error) *error = std::string("/") + name + ": " + why;
        return false;
    }
    out = std::move(*map);
    return true;
}

}  // namespace

template <typename Record>
StateMap::Json ServiceStateRecord<Record>::ToJson() const {
    Json json = Json::object();
    json["serviceStates"] = serviceStates.ToJson();
    json["customStates"] = customStates.ToJson();
    return json;
}

template <typename Record>
std::string ServiceStateRecord<Record>::ToJsonText() const {
    // Written straight into the string without a tree. The names must match those FromJson looks
    // up, since a missing member silently reads as empty.
    std::string out = "{\"serviceStates\":";
    SaveCodec::AppendMap(out, serviceStates);
    out += ",\"customStates\":";
    SaveCodec::AppendMap(out, customStates);
    out += '}';
    return out;
}

template <typename Record>
std::optional<Record> ServiceStateRecord<Record>::FromJson(Json json, std::string* error) {
    if (!json.is_object()) {
        if (error) *error = std::string("the top level must be an object, found ") + json.type_name();
        return std::nullopt;
    }
    Record record;
    if (!TakeMember(json, "serviceStates", record.serviceStates, error)) return std::nullopt;
    if (!TakeMember(json, "customStates", record.customStates, error)) return std::nullopt;
    return record;
}

template <typename Record>
std::optional<Record> ServiceStateRecord<Record>::FromJsonText(std::string_view text, std::string* error) {
    auto json = SaveCodec::Parse(text, error);
    if (!json) return std::nullopt;
    return FromJson(std::move(*json), error);
}

template <typename Record>
bool ServiceStateRecord<Record>::CheckJsonText(std::string_view text, std::string* error) {
    // Both members only have to be null or objects: nothing needs building.
    auto outline = ReadSaveJsonOutline(text, {}, error);
    // Objects arrive empty and other values keep their type, which is all FromJson needs to accept
    // or refuse them.
    return outline && FromJson(std::move(*outline), error).has_value();
}

// The definitions live in this .cpp, so every record type needs its instantiation here, paired
// with the extern declaration in the header.
template class ServiceStateRecord<SettingsStateMap>;
template class ServiceStateRecord<GlobalStateMap>;

}  // namespace engine
