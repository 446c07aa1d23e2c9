#pragma once
// Keeps at most one of its toggles on (see Toggle). Toggles join with Toggle::SetGroup.
// On Start, a group that does not allow switching off turns its first toggle on when none is, and
// keeps only the first of several that are on.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    // Members, in the order they joined.
    [[nodiscard]] std::vector<Toggle*> toggles() const;
    [[nodiscard]] std::vector<Toggle*> ActiveToggles() const;
    [[nodiscard]] Toggle* GetFirstActiveToggle() const;
    [[nodiscard]] bool AnyTogglesOn() const;
    // Ignores allowSwitchOff: for a reset that chooses again right after.
    void SetAllTogglesOff(bool sendCallback = true);
    // Turns every member but this one off.
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    void EnsureValidState();

protected:
    void Start() override;

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);

    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
