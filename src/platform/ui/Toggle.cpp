/*
 * Each change of isOn_ ends up in Set, whether it comes from a tap, a setter or the group. Set
 * lets an enabled group react first, then updates the check mark and, if asked, tells the
 * listeners.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/ToggleGroup.h"

namespace engine {

void Toggle::Awake() { UpdateGraphic(); }
// Again, for a check mark bound after the toggle woke.
void Toggle::Start() { UpdateGraphic(); }

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.get()) g->Unregister(*this);
    group_.Reset();
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    const bool before = isOn_;
    isOn_ = on;
    // isOn_ already holds the new value when the group is asked. A toggle going on therefore
    // counts as on while the others are switched off, and one going off no longer hides that none
    // is left.
    ToggleGroup* g = group_.get();
    if (g && g->enabled()) {
        if (isOn_) {
            g->NotifyToggleOn(*this, notify);
        } else if (!g->allowSwitchOff && !g->AnyTogglesOn()) {
            isOn_ = true;  // the group keeps one on
        }
    }
    // A switch-off undone by the group ends here too, so its listeners hear nothing.
    if (isOn_ == before) return;
    UpdateGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
    if (ToggleGroup* old = group_.get()) old->Unregister(*this);
    group_ = newGroup;
    if (!newGroup) return;
    newGroup->Register(*this);
    if (isOn_ && newGroup->enabled()) newGroup->NotifyToggleOn(*this);
}

void Toggle::Click() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    PointerEventData data = SyntheticPointerEvent();
    OnPointerClick(data);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

}  // namespace engine
