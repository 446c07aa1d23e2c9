/*
 * Converts the settings and global records to and from JSON. Writing has two routes, a Json tree
 * or text that SaveCodec appends straight to a string, and both must give the same shape. Reading
 * goes through FromJson, which moves each member's map out of the parsed tree. CheckJsonText
 * passes only an outline of the text to the same FromJson, so a check and a real read apply the
 * same rules to the two members.
 */
#include "platform/script/state/ServiceStateRecord.h"

#include "platform/script/state/SaveCodec.h"
#include "platform/script/state/SaveJsonReader.h"

namespace engine {

namespace {

// Leaves `out` empty when the member is missing; fails (with the reason) when it is not an object.
Expected<void> TakeMember(StateMap::Json& json, const char* name, StateMap& out) {
    const auto it = json.find(name);
    // An explicit null counts as missing, so {"customStates":null} gives an empty map and no
    // failure.
    if (it == json.end() || it->is_null()) return Ok();
    auto map = SaveCodec::TakeMap(std::move(*it));
    if (!map) return Fail(std::string("/") + name + ": " + map.message());
    out = std::move(map).value();
    return Ok();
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
    // The names are written out by hand here, so they must stay equal to those in ToJson and
    // FromJson; a renamed member would silently read back as empty.
    std::string out = "{\"serviceStates\":";
    SaveCodec::AppendMap(out, serviceStates);
    out += ",\"customStates\":";
    SaveCodec::AppendMap(out, customStates);
    out += '}';
    return out;
}

template <typename Record>
Expected<Record> ServiceStateRecord<Record>::FromJson(Json json) {
    if (!json.is_object()) return Fail(std::string("the top level must be an object, found ") + json.type_name());
    Record record;
    if (auto taken = TakeMember(json, "serviceStates", record.serviceStates); !taken) return taken.error();
    if (auto taken = TakeMember(json, "customStates", record.customStates); !taken) return taken.error();
    return record;
}

template <typename Record>
Expected<Record> ServiceStateRecord<Record>::FromJsonText(std::string_view text) {
    auto json = SaveCodec::Parse(text);
    if (!json) return json.error();
    return FromJson(std::move(json).value());
}

template <typename Record>
Expected<void> ServiceStateRecord<Record>::CheckJsonText(std::string_view text) {
    // Both members only have to be null or objects: nothing needs building.
    std::string why;
    auto outline = ReadSaveJsonOutline(text, {}, &why);
    if (!outline) return Fail(std::move(why));
    if (auto record = FromJson(std::move(*outline)); !record) return record.error();
    return Ok();
}

// The header declares these instantiations extern, so a further record type needs its own line
// here to link.
template class ServiceStateRecord<SettingsStateMap>;
template class ServiceStateRecord<GlobalStateMap>;

}  // namespace engine
