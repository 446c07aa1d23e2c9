/*
 * Ties three toggles, the screen and one stored preference together. Awake turns the stored text
 * into toggle states, and OnEnable then attaches the listeners, so restoring a choice neither
 * changes the display nor writes the preference. From then on a toggle going on leads to
 * OnValueChange, which sets the screen and stores the mode's name for the next Awake.
 * SetScreenMode takes the same path by switching a toggle.
 */
#include "settings/GameSettingScreenModeToggleGroup.h"

#include <algorithm>
#include <charconv>

#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/ui/Toggle.h"

namespace veyra {

namespace {

using ScreenMode = GameSettingScreenModeToggleGroup::ScreenMode;

std::string_view FullScreenModeName(engine::FullScreenMode mode) {
    switch (mode) {
        case engine::FullScreenMode::ExclusiveFullScreen: return "ExclusiveFullScreen";
        case engine::FullScreenMode::FullScreenWindow: return "FullScreenWindow";
        case engine::FullScreenMode::MaximizedWindow: return "MaximizedWindow";
        case engine::FullScreenMode::Windowed: return "Windowed";
    }
    return "Windowed";
}

}  // namespace

// These names are what the preference holds. Renaming one makes values already stored unreadable,
// and Awake then falls back to the display's state.
std::string_view GameSettingScreenModeToggleGroup::ModeName(ScreenMode mode) {
    switch (mode) {
        case ScreenMode::Window: return "Window";
        case ScreenMode::ExclusiveFullScreen: return "ExclusiveFullScreen";
        case ScreenMode::FullScreenWindow: return "FullScreenWindow";
    }
    return "";
}

// Names are tried first, then the whole text must be a number: "Window" gives 0, "7" gives 7,
// while "2x" or a number too big for 32 bits gives nullopt.
std::optional<std::int32_t> GameSettingScreenModeToggleGroup::ParseModeValue(std::string_view text) {
    for (const ScreenMode mode : {ScreenMode::Window, ScreenMode::ExclusiveFullScreen, ScreenMode::FullScreenWindow})
        if (text == ModeName(mode)) return static_cast<std::int32_t>(mode);
    std::int32_t value = 0;
    const auto* end = text.data() + text.size();
    if (text.empty()) return std::nullopt;
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<ScreenMode> GameSettingScreenModeToggleGroup::ParseMode(std::string_view text) {
    const auto value = ParseModeValue(text);
    // The range is checked before the cast, so "7" never becomes a ScreenMode.
    if (!value || *value < 0 || *value > 2) return std::nullopt;
    return static_cast<ScreenMode>(*value);
}

void GameSettingScreenModeToggleGroup::Awake() {
    const auto set = [this](bool a, bool b, bool c) {
        const bool on[3] = {a, b, c};
        // Scenes wire exactly three, but code may hand the group more: those are left as placed.
        for (std::size_t i = 0; i < std::min<std::size_t>(toggles.size(), 3); ++i)
            if (engine::Toggle* toggle = toggles[i].get()) toggle->SetIsOn(on[i]);
    };
    auto& prefs = world().preferences();
    const auto stored = prefs.HasKey(kPreferenceKey) ? ParseModeValue(prefs.GetString(kPreferenceKey)) : std::nullopt;
    if (!stored) {
        // With nothing readable stored, a full-screen display selects the third toggle; exclusive
        // mode is not told apart here.
        if (world().screen().fullScreen())
            set(false, false, true);
        else
            set(true, false, false);
        return;
    }
    switch (*stored) {
        case 0: set(true, false, false); break;
        case 1: set(false, true, false); break;
        case 2: set(false, false, true); break;
        default: break;  // a number that is no mode leaves the toggles as placed
    }
}

void GameSettingScreenModeToggleGroup::OnEnable() {
    for (std::size_t i = 0; i < toggles.size(); ++i)
        if (engine::Toggle* toggle = toggles[i].get()) {
            // The position is the mode, so the toggles must stay in the order of the enum's
            // values.
            const auto mode = static_cast<ScreenMode>(i);
            handles_[i] = toggle->onValueChanged.AddListener([this, mode](bool isOn) { OnValueChange(isOn, mode); });
        }
}

void GameSettingScreenModeToggleGroup::OnDisable() {
    for (std::size_t i = 0; i < toggles.size(); ++i)
        if (engine::Toggle* toggle = toggles[i].get()) toggle->onValueChanged.RemoveListener(handles_[i]);
    handles_ = {};
}

void GameSettingScreenModeToggleGroup::OnValueChange(bool isOn, ScreenMode mode) {
    // A toggle going off reports as well; ignoring it means a switch between two toggles is
    // applied once.
    if (!isOn) return;
    auto& screen = world().screen();
    // Read before the mode changes, so the size handed back with the new mode is the one the
    // screen had until then.
    const engine::Resolution display = screen.currentResolution();
    engine::FullScreenMode fullScreenMode = engine::FullScreenMode::Windowed;
    if (mode == ScreenMode::FullScreenWindow) fullScreenMode = engine::FullScreenMode::FullScreenWindow;
    if (mode == ScreenMode::ExclusiveFullScreen) fullScreenMode = engine::FullScreenMode::ExclusiveFullScreen;
    screen.SetFullScreenMode(fullScreenMode);
    screen.SetResolution(display.width, display.height, fullScreenMode);
    // Logs the mode the screen reports after the request next to the one chosen, as the two may
    // differ.
    engine::Log::Info("ScreenModeSuc: " + std::string(FullScreenModeName(screen.fullScreenMode())) +
                      "   VeyraScreenMode: " + std::string(ModeName(mode)));
    world().preferences().SetString(kPreferenceKey, ModeName(mode));
}

// Works through the toggle's change listener alone. While the group is disabled the toggle still
// moves, but no mode is applied or stored.
void GameSettingScreenModeToggleGroup::SetScreenMode(ScreenMode mode) {
    std::size_t index = 0;
    switch (mode) {
        case ScreenMode::Window: index = 0; break;
        case ScreenMode::ExclusiveFullScreen: index = 1; break;
        case ScreenMode::FullScreenWindow: index = 2; break;
        default: return;
    }
    if (engine::Toggle* toggle = toggles[index].get()) toggle->SetIsOn(true);
}

}  // namespace veyra
