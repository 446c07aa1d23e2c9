#pragma once
// The modal rule for back-key handlers. A press belongs to the panel in front: the last active
// child of the UI service's "ModalUI" container, taken at the moment of the press, so a panel that
// closes itself during the press does not hand the same press to the one behind it.

namespace engine {
class GameObject;
}

namespace veyra {

class BackKey {
public:
    // True when `panel` sits directly under "ModalUI" (the design's rule for every handler).
    [[nodiscard]] static bool IsUnderModalUI(const engine::GameObject& panel);
    // True when `panel` is the frontmost modal panel of the press being delivered (or, outside a
    // press, of this moment). Handlers act only when this holds.
    [[nodiscard]] static bool IsForMe(const engine::GameObject& panel);

    // Brackets the delivery of one press: fixes the frontmost modal panel for its handlers.
    static void BeginPress(const engine::GameObject* modalRoot);
    static void EndPress();

    // The frontmost active child of a "ModalUI" container, or nullptr when it has none.
    [[nodiscard]] static const engine::GameObject* Frontmost(const engine::GameObject* modalRoot);
};

}  // namespace veyra
