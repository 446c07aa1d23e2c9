#include "platform/script/state/GameStateMap.h"

#include <limits>

#include "platform/script/state/SaveCodec.h"
#include "platform/script/state/SaveJsonReader.h"

namespace engine {

namespace {

using Json = StateMap::Json;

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

bool Fail(std::string* error, std::string what) {
    if (error) *error = std::move(what);
    return false;
}

bool ReadInt(const Json& json, const char* name, int& out, const std::string& path, std::string* error) {
    const auto it = json.find(name);
    if (it == json.end()) return true;
    if (!it->is_number_integer()) return Fail(error, path + "/" + name + " must be an integer");
    const auto value = it->get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return Fail(error, path + "/" + name + " is out of range");
    out = static_cast<int>(value);
    return true;
}

bool ReadSpot(const Json& json, PlaybackSpot& out, const std::string& path, std::string* error) {
    if (!json.is_object()) return Fail(error, path + " must be an object");
    if (const auto it = json.find("scriptName"); it != json.end()) {
        if (!it->is_string()) return Fail(error, path + "/scriptName must be a string");
        out.scriptName = it->get<std::string>();
    }
    return ReadInt(json, "lineIndex", out.lineIndex, path, error) &&
           ReadInt(json, "inlineIndex", out.inlineIndex, path, error);
}

bool ReadString(Json& json, const char* name, std::string& out, std::string* error) {
    const auto it = json.find(name);
    if (it == json.end()) return true;
    if (!it->is_string()) return Fail(error, std::string("/") + name + " must be a string");
    out = std::move(it->get_ref<std::string&>());
    return true;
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

std::optional<GameStateMap> GameStateMap::FromJson(Json json, std::string* error) {
    if (!json.is_object()) {
        Fail(error, std::string("the top level must be an object, found ") + json.type_name());
        return std::nullopt;
    }
    GameStateMap record;
    std::string why;
    if (auto it = json.find("serviceStates"); it != json.end() && !it->is_null()) {
        record.serviceStates = SaveCodec::TakeMap(std::move(*it), &why);
        if (!record.serviceStates) {
            Fail(error, "/serviceStates: " + why);
            return std::nullopt;
        }
    }
    if (auto it = json.find("customStates"); it != json.end() && !it->is_null()) {
        auto map = SaveCodec::TakeMap(std::move(*it), &why);
        if (!map) {
            Fail(error, "/customStates: " + why);
            return std::nullopt;
        }
        record.customStates = std::move(*map);
    }
    if (const auto it = json.find("playbackSpot"); it != json.end())
        if (!ReadSpot(*it, record.playbackSpot, "/playbackSpot", error)) return std::nullopt;
    if (const auto it = json.find("playerRollbackAllowed"); it != json.end()) {
        if (!it->is_boolean()) {
            Fail(error, "/playerRollbackAllowed must be a boolean");
            return std::nullopt;
        }
        record.playerRollbackAllowed = it->get<bool>();
    }
    if (!ReadString(json, "saveDateTime", record.saveDateTime, error)) return std::nullopt;
    if (!ReadString(json, "thumbnailBase64", record.thumbnailBase64, error)) return std::nullopt;
    if (const auto it = json.find("rollbackStack"); it != json.end()) {
        if (!it->is_array()) {
            Fail(error, "/rollbackStack must be an array");
            return std::nullopt;
        }
        record.rollbackStack.reserve(it->size());
        for (std::size_t i = 0; i < it->size(); ++i) {
            PlaybackSpot spot;
            if (!ReadSpot((*it)[i], spot, "/rollbackStack/" + std::to_string(i), error)) return std::nullopt;
            record.rollbackStack.push_back(std::move(spot));
        }
    }
    return record;
}

bool GameStateMap::CheckJsonText(std::string_view text, std::string* error) {
    // The members FromJson reads beyond "null or an object" are small: only they are built.
    static constexpr std::string_view kRead[] = {"playbackSpot", "playerRollbackAllowed", "saveDateTime",
                                                 "thumbnailBase64", "rollbackStack"};
    auto outline = ReadSaveJsonOutline(text, kRead, error);
    return outline && FromJson(std::move(*outline), error).has_value();
}

std::optional<GameStateMap> GameStateMap::FromJsonText(std::string_view text, std::string* error) {
    auto json = SaveCodec::Parse(text, error);
    if (!json) return std::nullopt;
    return FromJson(std::move(*json), error);
}

}  // namespace engine
