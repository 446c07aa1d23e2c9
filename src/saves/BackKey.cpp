/*
 * Decides which modal panel a back press belongs to. BeginPress stores the frontmost panel in
 * file-level state, and IsForMe compares against it until the press ends, or searches afresh when
 * no press is under way.
 */
#include "saves/BackKey.h"

#include "platform/core/GameObject.h"
#include "platform/script/ui/ManagedPanel.h"
#include "platform/script/ui/UIManager.h"

namespace veyra {

namespace {

// Set only while a press is being delivered.
bool pressing = false;
// Null during a press means no modal panel was in front, so IsForMe refuses every panel.
const engine::GameObject* frontmostAtPress = nullptr;

}  // namespace

bool BackKey::IsUnderModalUI(const engine::GameObject& panel) {
    const engine::GameObject* parent = panel.parent();
    return parent && parent->name() == engine::UIManager::kModalName;
}

const engine::GameObject* BackKey::Frontmost(const engine::GameObject* modalRoot) {
    if (!modalRoot) return nullptr;
    // Testing before decrementing lets the unsigned index stop at 0 without wrapping: three
    // children are visited as 2, 1, 0.
    for (std::size_t i = modalRoot->childCount(); i-- > 0;) {
        const engine::GameObject& child = modalRoot->GetChild(i);
        if (!child.activeSelf() || child.IsDestroyPending()) continue;
        if (const auto* panel = child.GetComponent<engine::ManagedPanel>(); panel && !panel->Visible()) continue;
        return &child;
    }
    return nullptr;
}

const engine::GameObject* BackKey::FrontmostOfPress() { return pressing ? frontmostAtPress : nullptr; }

bool BackKey::IsForMe(const engine::GameObject& panel) {
    if (!IsUnderModalUI(panel)) return false;
    const engine::GameObject* front = pressing ? frontmostAtPress : Frontmost(panel.parent());
    return front == &panel;
}

void BackKey::BeginPress(const engine::GameObject* modalRoot) {
    pressing = true;
    frontmostAtPress = Frontmost(modalRoot);
}

void BackKey::EndPress() {
    pressing = false;
    frontmostAtPress = nullptr;
}

BackKey::PressScope::PressScope(const engine::GameObject* modalRoot)
    : outerPressing_(pressing), outerFront_(frontmostAtPress) {
    BeginPress(modalRoot);
}

BackKey::PressScope::~PressScope() {
    // Restores the saved values instead of calling EndPress, which would clear an outer press
    // still being delivered.
    pressing = outerPressing_;
    frontmostAtPress = outerFront_;
}

}  // namespace veyra
