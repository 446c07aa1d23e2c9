/*
 * Writes a slot's record as JSON and reads it back, checking types on the way in. ToJson builds a
 * tree and ToJsonText writes text directly; both put out the same members, so a new one has to go
 * into both and into FromJson. FromJsonText gives FromJson the full tree and CheckJsonText an
 * outline, so one set of checks serves both.
 */
#include "platform/script/state/GameStateMap.h"

#include <limits>

#include "platform/script/state/SaveCodec.h"
#include "platform/script/state/SaveJsonReader.h"

namespace engine {

namespace {

using Json = StateMap::Json;

// Has to write the same members as SpotToJson. Only the name can need escapes, so only it goes
// through AppendString.
void AppendSpot(std::string& out, const PlaybackSpot& spot) {
    out += "{\"scriptName\":";
    SaveCodec::AppendString(out, spot.scriptName);
    out += ",\"lineIndex\":";
    out += std::to_string(spot.lineIndex);
    out += ",\"inlineIndex\":";
    out += std::to_string(spot.inlineIndex);
    out += '}';
}

Json SpotToJson(const PlaybackSpot& spot) {
    Json json = Json::object();
    json["scriptName"] = spot.scriptName;
    json["lineIndex"] = spot.lineIndex;
    json["inlineIndex"] = spot.inlineIndex;
    return json;
}

// A missing member leaves `out` as it was, so the default in PlaybackSpot stands. The test looks
// at the kind of number parsed, so 3.0 fails although its value is whole.
Expected<void> ReadInt(const Json& json, const char* name, int& out, const std::string& path) {
    const auto it = json.find(name);
    if (it == json.end()) return Ok();
    if (!it->is_number_integer()) return Fail(path + "/" + name + " must be an integer");
    // Read as 64 bits first, so that the range test sees the value before it is narrowed:
    // 3000000000 fits here, is above int's maximum and fails instead of turning into another
    // number.
    const auto value = it->get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return Fail(path + "/" + name + " is out of range");
    out = static_cast<int>(value);
    return Ok();
}

// `path` leads every message, so a bad line in the third history entry reads
// "/rollbackStack/2/lineIndex must be an integer".
Expected<void> ReadSpot(const Json& json, PlaybackSpot& out, const std::string& path) {
    if (!json.is_object()) return Fail(path + " must be an object");
    if (const auto it = json.find("scriptName"); it != json.end()) {
        if (!it->is_string()) return Fail(path + "/scriptName must be a string");
        out.scriptName = it->get<std::string>();
    }
    if (auto line = ReadInt(json, "lineIndex", out.lineIndex, path); !line) return line;
    return ReadInt(json, "inlineIndex", out.inlineIndex, path);
}

// `json` is not const because the string is moved out of it, which spares copying a long
// thumbnail; the member must not be read again afterwards.
Expected<void> ReadString(Json& json, const char* name, std::string& out) {
    const auto it = json.find(name);
    if (it == json.end()) return Ok();
    if (!it->is_string()) return Fail(std::string("/") + name + " must be a string");
    out = std::move(it->get_ref<std::string&>());
    return Ok();
}

}  // namespace

Json GameStateMap::ToJson() const {
    Json json = Json::object();
    if (serviceStates) json["serviceStates"] = serviceStates->ToJson();
    json["customStates"] = customStates.ToJson();
    json["playbackSpot"] = SpotToJson(playbackSpot);
    json["playerRollbackAllowed"] = playerRollbackAllowed;
    json["saveDateTime"] = saveDateTime;
    json["thumbnailBase64"] = thumbnailBase64;
    Json stack = Json::array();
    for (const auto& spot : rollbackStack) stack.push_back(SpotToJson(spot));
    json["rollbackStack"] = std::move(stack);
    return json;
}

std::string GameStateMap::ToJsonText() const {
    std::string out = "{";
    // customStates is always written next, so this optional member can bring its own comma.
    if (serviceStates) {
        out += "\"serviceStates\":";
        SaveCodec::AppendMap(out, *serviceStates);
        out += ',';
    }
    out += "\"customStates\":";
    SaveCodec::AppendMap(out, customStates);
    out += ",\"playbackSpot\":";
    AppendSpot(out, playbackSpot);
    out += ",\"playerRollbackAllowed\":";
    out += playerRollbackAllowed ? "true" : "false";
    out += ",\"saveDateTime\":";
    SaveCodec::AppendString(out, saveDateTime);
    out += ",\"thumbnailBase64\":";
    SaveCodec::AppendString(out, thumbnailBase64);
    out += ",\"rollbackStack\":[";
    for (std::size_t i = 0; i < rollbackStack.size(); ++i) {
        if (i > 0) out += ',';
        AppendSpot(out, rollbackStack[i]);
    }
    out += "]}";
    return out;
}

Expected<GameStateMap> GameStateMap::FromJson(Json json) {
    if (!json.is_object()) return Fail(std::string("the top level must be an object, found ") + json.type_name());
    GameStateMap record;
    // A null map counts as missing, here and for customStates: serviceStates stays nullopt, while
    // {} gives a map. The other members get no such allowance, so a null playbackSpot fails.
    if (auto it = json.find("serviceStates"); it != json.end() && !it->is_null()) {
        auto map = SaveCodec::TakeMap(std::move(*it));
        if (!map) return Fail("/serviceStates: " + map.message());
        record.serviceStates = std::move(map).value();
    }
    if (auto it = json.find("customStates"); it != json.end() && !it->is_null()) {
        auto map = SaveCodec::TakeMap(std::move(*it));
        if (!map) return Fail("/customStates: " + map.message());
        record.customStates = std::move(map).value();
    }
    if (const auto it = json.find("playbackSpot"); it != json.end())
        if (auto read = ReadSpot(*it, record.playbackSpot, "/playbackSpot"); !read) return read.error();
    if (const auto it = json.find("playerRollbackAllowed"); it != json.end()) {
        if (!it->is_boolean()) return Fail("/playerRollbackAllowed must be a boolean");
        record.playerRollbackAllowed = it->get<bool>();
    }
    if (auto read = ReadString(json, "saveDateTime", record.saveDateTime); !read) return read.error();
    if (auto read = ReadString(json, "thumbnailBase64", record.thumbnailBase64); !read) return read.error();
    if (const auto it = json.find("rollbackStack"); it != json.end()) {
        if (!it->is_array()) return Fail("/rollbackStack must be an array");
        record.rollbackStack.reserve(it->size());
        for (std::size_t i = 0; i < it->size(); ++i) {
            PlaybackSpot spot;
            if (auto read = ReadSpot((*it)[i], spot, "/rollbackStack/" + std::to_string(i)); !read) return read.error();
            record.rollbackStack.push_back(std::move(spot));
        }
    }
    return record;
}

// Runs FromJson on an outline whose unlisted members hold just an empty value of their own type,
// enough for TakeMap to accept an object and refuse an array. If FromJson comes to look inside
// another member, that name has to join kRead, or the check would see it empty.
Expected<void> GameStateMap::CheckJsonText(std::string_view text) {
    // The members FromJson reads beyond "null or an object" are small: only they are built.
    static constexpr std::string_view kRead[] = {"playbackSpot", "playerRollbackAllowed", "saveDateTime",
                                                 "thumbnailBase64", "rollbackStack"};
    std::string why;
    auto outline = ReadSaveJsonOutline(text, kRead, &why);
    if (!outline) return Fail(std::move(why));
    if (auto record = FromJson(std::move(*outline)); !record) return record.error();
    return Ok();
}

Expected<GameStateMap> GameStateMap::FromJsonText(std::string_view text) {
    auto json = SaveCodec::Parse(text);
    if (!json) return json.error();
    return FromJson(std::move(json).value());
}

}  // namespace engine
