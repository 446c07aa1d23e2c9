/*
 * Keeps a set of toggles consistent: at most one on, and at least one on unless allowSwitchOff
 * permits none. Members are held as weak-style references in joining order, and the queries and
 * switches work on a fresh list from toggles(), which leaves out dead and dying ones. Switching
 * goes back through each Toggle's own Set or SetIsOn.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace engine {

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const auto& ref : toggles_)
        if (Toggle* t = ref.get(); t && !t->IsDestroyPending()) out.push_back(t);
    return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (Toggle* t : toggles())
        if (t->isOn()) return t;
    return nullptr;
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    // The rule is lifted for the loop, because otherwise the group would refuse to let its last
    // toggle go off; the caller's setting is put back afterwards.
    const bool allowed = allowSwitchOff;
    allowSwitchOff = true;
    for (Toggle* t : toggles()) t->Set(false, sendCallback);
    allowSwitchOff = allowed;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    // The members as they are now: a listener may join or leave the group while we switch.
    for (Toggle* t : toggles())
        if (t != &toggle && t->isOn()) t->Set(false, sendCallback);
}

void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff) return;
    const std::vector<Toggle*> members = toggles();
    if (members.empty()) return;
    // With several on, the earliest to join stays on and the others go off. With none on, the
    // first member is turned on.
    if (Toggle* first = GetFirstActiveToggle())
        NotifyToggleOn(*first);
    else
        members.front()->SetIsOn(true);
}

void ToggleGroup::Start() { EnsureValidState(); }

void ToggleGroup::Register(Toggle& toggle) {
    const bool known =
        std::any_of(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& r) { return r.get() == &toggle; });
    if (!known) toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    // Also sweeps out references whose toggle is gone.
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == &toggle; });
}

}  // namespace engine
