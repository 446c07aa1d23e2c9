#pragma once
// The modal rule for back-key handlers. Every joined handler hears every press; a press belongs to
// the panel in front only: the last shown of the panels under the UI service's "ModalUI" container,
// fixed at the moment of the press. So one press closes one panel: a panel that hides itself while
// the press is being delivered does not hand the same press to the panel behind it, and the title
// menu under an open settings panel does not quit the game.
//
// VellAndroidHelper::OnAndroidBack brackets the delivery with a PressScope (BeginPress/EndPress);
// outside a press IsForMe answers for this moment.

namespace engine {
class GameObject;
}

namespace veyra {

class BackKey {
public:
    // True when `panel` sits directly under "ModalUI".
    [[nodiscard]] static bool IsUnderModalUI(const engine::GameObject& panel);
    // True when `panel` is the frontmost modal panel of the press being delivered (or, outside a
    // press, of this moment). Handlers act only when this holds.
    [[nodiscard]] static bool IsForMe(const engine::GameObject& panel);

    // Brackets the delivery of one press: fixes the frontmost modal panel for its handlers. A null
    // container (no UI service yet) means no panel is in front. Presses do not nest: a press
    // delivered from inside a handler gets its own front and the outer one's is restored after it.
    static void BeginPress(const engine::GameObject* modalRoot);
    static void EndPress();

    // BeginPress on construction, EndPress on destruction (also when a handler throws past it).
    class PressScope {
    public:
        explicit PressScope(const engine::GameObject* modalRoot);
        ~PressScope();
        PressScope(const PressScope&) = delete;
        PressScope& operator=(const PressScope&) = delete;

    private:
        bool outerPressing_;
        const engine::GameObject* outerFront_;
    };

    // The last child of a "ModalUI" container that is active and, when it is a managed panel, still
    // visible (a panel fading out is on its way back home); nullptr when there is none, an empty
    // container included.
    [[nodiscard]] static const engine::GameObject* Frontmost(const engine::GameObject* modalRoot);
    // The frontmost panel of the press being delivered; nullptr outside a press.
    [[nodiscard]] static const engine::GameObject* FrontmostOfPress();
};

}  // namespace veyra
