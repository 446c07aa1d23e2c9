#pragma once
// The records of the two saves that belong to the player rather than to a playthrough:
//   SettingsStateMap -> Settings.json    (volumes, locale, text speed, the game's own settings records)
//   GlobalStateMap   -> GlobalSave.json  ("G_" variables, unlocked items, …)
// Both hold the services' records (rebuilt from every stateful service on each save) and a map of
// custom records that game code reads and writes through StateManager::SettingsState() /
// GlobalState() and that a save writes as they are.
//
// Text form, compact: {"serviceStates":{…},"customStates":{…}}. A member that is missing reads as
// an empty map; a member that is not an object makes the whole record unreadable.

#include <string>
#include <string_view>

#include "platform/core/Expected.h"
#include "platform/script/StateMap.h"

namespace engine {

// The shared shape; Record is the concrete type FromJson returns.
template <typename Record>
class ServiceStateRecord {
public:
    using Json = StateMap::Json;

    StateMap serviceStates;
    StateMap customStates;

    [[nodiscard]] Json ToJson() const;
    [[nodiscard]] std::string ToJsonText() const;
    [[nodiscard]] static Expected<Record> FromJson(Json json);
    [[nodiscard]] static Expected<Record> FromJsonText(std::string_view text);
    // Whether FromJsonText would read the text, with the same reason when not, without building it.
    [[nodiscard]] static Expected<void> CheckJsonText(std::string_view text);

    friend bool operator==(const ServiceStateRecord&, const ServiceStateRecord&) = default;
};

class SettingsStateMap : public ServiceStateRecord<SettingsStateMap> {};
class GlobalStateMap : public ServiceStateRecord<GlobalStateMap> {};

extern template class ServiceStateRecord<SettingsStateMap>;
extern template class ServiceStateRecord<GlobalStateMap>;

}  // namespace engine
