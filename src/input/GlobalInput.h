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

    // True while a hold has lasted past the threshold and switched skip on.
    static inline bool IsPress = false;
    // Seconds the current press has lasted.
    static inline float pressTime = 0;

    // Forgets a hold in progress (a new process, a test).
    static void ResetProcessState();

protected:
    void UpdatePanel() override;
    void OnDestroy() override;

private:
    bool isPressDown = false;
};

}  // namespace veyra
