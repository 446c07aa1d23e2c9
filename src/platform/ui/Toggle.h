#pragma once
// An on/off switch. A tap (or Click()) flips it; SetIsOn sets it. onValueChanged(isOn) runs at once
// whenever the value really changes, also for a toggle switched off by its group.
//
// In a ToggleGroup, turning one on turns the others off; with allowSwitchOff false the group never
// lets its last toggle go off, so tapping the one that is on does nothing and SetIsOn(false) on it
// is refused. The group's rules apply while the group component is enabled, whether or not its
// object is active, so a hidden settings page keeps its choices consistent.

#include "platform/core/Object.h"
#include "platform/ui/Event.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Event<bool> onValueChanged;
    // The check mark: enabled exactly while the toggle is on, so the front end draws it then.
    Ref<Graphic> graphic;

    [[nodiscard]] bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    [[nodiscard]] ToggleGroup* group() const { return group_.get(); }
    // Joins a group (null leaves it). A toggle that is on when it joins turns the group's others off.
    void SetGroup(ToggleGroup* group);

    // A tap as the event system would deliver it (through OnPointerClick, so subclasses see it).
    // Nothing happens when the toggle is not active and enabled or not interactable.
    void Click();

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void UpdateGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
