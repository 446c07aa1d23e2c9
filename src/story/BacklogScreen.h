#pragma once
// The pieces of the history (backlog) screen the game adds to the engine's backlog panel.
//
//   BacklogCloseButton  a button inside the history panel: finds the panel among its parents when
//                       created and hides it when clicked. It also takes the phone's back key while
//                       the history is the frontmost modal panel, so one press closes it.
//   BacklogScroll       on the history's entry window (a RectMask over a column of entries standing
//                       on its bottom edge, newest lowest): sizes every entry to its text, keeps the
//                       newest entry in view whenever the history is shown, and scrolls back through
//                       older entries by a drag (a finger or the mouse), the mouse wheel or the
//                       Up / Down keys, never
//                       past the oldest or the newest.
//   BackGroundUI        a managed panel with no behaviour of its own: a backdrop scripts and the UI
//                       service show and hide like any panel.
//   CustomMessage       a passive holder of an author text and a message text, each a key of the
//                       script engine's managed texts, with the providers that show them.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/script/ui/ManagedPanel.h"
#include "platform/script/ui/ScriptableButton.h"
#include "platform/ui/Event.h"
#include "platform/ui/EventHandlers.h"

namespace engine {
class BacklogPanel;
class GameObject;
class ManagedTextProvider;
}  // namespace engine

namespace veyra {

class BacklogCloseButton : public engine::ScriptableButton {
public:
    [[nodiscard]] engine::BacklogPanel* panel() const { return panel_.get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnButtonClick() override;

private:
    void OnBack();

    engine::Ref<engine::BacklogPanel> panel_;
    engine::ListenerHandle backHandle_;
    bool joined_ = false;
};

class BacklogScroll : public engine::Component, public engine::IBeginDragHandler, public engine::IDragHandler {
public:
    // --- set by the designer -------------------------------------------------------------------
    // The column of entries (a VerticalLayoutGroup standing on the bottom edge), a child of this object.
    engine::Ref<engine::GameObject> content;
    // Canvas units one press of Up or Down scrolls.
    float keyStep = 160;
    // Canvas units one notch of the mouse wheel scrolls.
    float wheelStep = 120;

    // How far the view is scrolled back from the newest entry, in canvas units (0: newest in view).
    [[nodiscard]] float offset() const { return offset_; }
    // The most it can be scrolled back: the column's height beyond the window's.
    [[nodiscard]] float maxOffset() const { return maxOffset_; }
    void ScrollBy(float units);
    void ScrollToNewest() { ScrollBy(-offset_); }

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    // Sizes the entries, lays out the column and places it at the offset, clamped to what there is.
    void Place();
    [[nodiscard]] float ScreenPixelsPerUnit() const;

    engine::Ref<engine::BacklogPanel> panel_;
    engine::ListenerHandle visibility_;
    float offset_ = 0;
    float maxOffset_ = 0;
};

class BackGroundUI : public engine::ManagedPanel {};

class CustomMessage : public engine::Component {
public:
    engine::Ref<engine::ManagedTextProvider> authorProvider;
    std::string authorKey;
    engine::Ref<engine::ManagedTextProvider> messageProvider;
    std::string messageKey;
};

}  // namespace veyra
