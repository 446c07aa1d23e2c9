#pragma once
// The screen-mode choice: three toggles (window, exclusive full screen, full-screen window). The
// chosen mode is stored under the preference "VeyraScreenMode" by name and applied to the screen,
// which the front end carries out. At creation only the toggles are set from the preference (or
// from the display's state); the display changes only when the player or the reset picks a mode.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Event.h"

namespace engine {
class Toggle;
}

namespace veyra {

class GameSettingScreenModeToggleGroup : public engine::Component {
public:
    enum class ScreenMode : std::int32_t { Window = 0, ExclusiveFullScreen = 1, FullScreenWindow = 2 };

    static constexpr std::string_view kPreferenceKey = "VeyraScreenMode";

    // Index 0 window, 1 exclusive full screen, 2 full-screen window.
    std::array<engine::Ref<engine::Toggle>, 3> toggles;

    void SetScreenMode(ScreenMode mode);

    [[nodiscard]] static std::string_view ModeName(ScreenMode mode);
    // A member's name, or a decimal number of one ("2"); anything else gives nullopt.
    [[nodiscard]] static std::optional<ScreenMode> ParseMode(std::string_view text);
    // The decimal form may name a number that is no member; that is read but matches no toggle.
    [[nodiscard]] static std::optional<std::int32_t> ParseModeValue(std::string_view text);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnValueChange(bool isOn, ScreenMode mode);

    std::array<engine::ListenerHandle, 3> handles_{};
};

}  // namespace veyra
