#pragma once
// The engine's button control: a component beside a Button whose OnButtonClick runs for every
// click while the control is enabled. A click on a button that cannot be used right now (not
// interactable, or the control switched off) does nothing, whoever delivers it.

#include "platform/core/Component.h"
#include "platform/ui/Event.h"

namespace engine {

class Button;

class ScriptableButton : public Component {
public:
    // The Button on the same object (added when the object had none).
    [[nodiscard]] Button* UIComponent() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnButtonClick() {}

private:
    void HandleClick();

    Button* button_ = nullptr;
    ListenerHandle clickHandle_;
};

}  // namespace engine
