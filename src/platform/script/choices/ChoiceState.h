#pragma once
// A choice added to a choice handler: what the button shows and what picking it runs.

#include <optional>
#include <string>

#include "platform/core/Math.h"

namespace engine {

struct ChoiceState {
    std::string id;          // unique, generated when the choice is made (NewId)
    std::string summary;     // the button's text
    std::string buttonPath;  // template of the button ("" for the panel's default)
    std::optional<Vec2> buttonPosition;
    std::string onSelectScript;  // script text played when it is picked (e.g. "@Goto .Left")
    bool autoPlay = false;       // continue playback right after the pick

    [[nodiscard]] static std::string NewId();
    friend bool operator==(const ChoiceState&, const ChoiceState&) = default;
};

}  // namespace engine
