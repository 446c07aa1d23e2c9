#pragma once
// Hold-to-skip: once any ending has been reached, holding the primary pointer (a finger) for more
// than one second switches the script player's skip mode on and raises IsPress, which the movie
// skip prompt also reads. Letting go switches skip off again, but only a skip this hold switched
// on: a tap never cancels a skip the player started from the control panel.

#include "platform/script/ui/ManagedPanel.h"

namespace veyra {

class GlobalInput : public engine::ManagedPanel {
public:
    static constexpr float kHoldSeconds = 1.0f;

    // Both are the running world's (WorldContext): a new world starts with no hold.
    // True while a hold has lasted past the threshold and switched skip on.
    [[nodiscard]] static bool& IsPress() { return hold().IsPress; }
    // Seconds the current press has lasted.
    [[nodiscard]] static float& pressTime() { return hold().pressTime; }

protected:
    void UpdatePanel() override;
    void OnDestroy() override;

private:
    struct Hold {
        bool IsPress = false;
        float pressTime = 0;
    };
    static Hold& hold();

    bool isPressDown = false;
};

}  // namespace veyra
