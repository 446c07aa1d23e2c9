/*
 * Looks up characters on the stage and turns the stage into JSON and back. FromJson reads the keys
 * ToJson writes, so a key or type changed in one must be changed in the other. Loading fills a
 * fresh StageState and returns it only when the whole record fits, so a failure yields no
 * half-filled stage.
 */
#include "platform/script/player/StageState.h"

namespace engine {

// Returns the first match. The pointer leads into the characters vector, so adding or removing
// characters can invalidate it.
const StageCharacter* StageState::Find(const std::string& id) const {
    for (const auto& character : characters)
        if (character.id == id) return &character;
    return nullptr;
}

StageCharacter* StageState::Find(const std::string& id) {
    return const_cast<StageCharacter*>(static_cast<const StageState&>(*this).Find(id));
}

nlohmann::ordered_json StageState::ToJson() const {
    // The list is created even when nobody is on stage, because FromJson accepts only an array
    // under this key.
    nlohmann::ordered_json json = {{"background", background}, {"characters", nlohmann::ordered_json::array()}};
    for (const auto& c : characters)
        json["characters"].push_back(
            {{"id", c.id}, {"picture", c.picture}, {"position", c.position}, {"visible", c.visible}});
    return json;
}

Expected<StageState> StageState::FromJson(const nlohmann::ordered_json& json) {
    if (!json.is_object()) return Fail("the stage is not an object");
    StageState stage;
    if (const auto it = json.find("background"); it != json.end()) {
        if (!it->is_string()) return Fail("its background is not a text");
        stage.background = it->get<std::string>();
    }
    if (const auto it = json.find("characters"); it != json.end()) {
        if (!it->is_array()) return Fail("its characters are not a list");
        for (const auto& item : *it) {
            if (!item.is_object() || !item.contains("id") || !item["id"].is_string())
                return Fail("a character has no id");
            StageCharacter c;
            c.id = item["id"].get<std::string>();
            // Optional fields keep the defaults of StageCharacter: an item holding just the id
            // "Kai" loads with an empty picture, position 0.5 and visible true.
            if (const auto p = item.find("picture"); p != item.end()) {
                if (!p->is_string()) return Fail("the picture of '" + c.id + "' is not a text");
                c.picture = p->get<std::string>();
            }
            if (const auto p = item.find("position"); p != item.end()) {
                if (!p->is_number()) return Fail("the position of '" + c.id + "' is not a number");
                c.position = p->get<float>();
            }
            if (const auto p = item.find("visible"); p != item.end()) {
                if (!p->is_boolean()) return Fail("the visibility of '" + c.id + "' is not true or false");
                c.visible = p->get<bool>();
            }
            stage.characters.push_back(std::move(c));
        }
    }
    return stage;
}

}  // namespace engine
