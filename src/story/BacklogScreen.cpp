/*
 * Closes the history panel on a click or the back key, and scrolls its column of entries. Both
 * components look up the panel among their parents when they wake and cope with finding none.
 * Drags, keys and the wheel only change one offset; Place then measures the entries, clamps that
 * offset and moves the column. It runs when the panel becomes visible, after each ScrollBy and
 * every frame while the panel is shown, so entries added or resized in between are picked up.
 */
#include "story/BacklogScreen.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/KeyCode.h"
#include "platform/core/World.h"
#include "platform/script/backlog/BacklogPanel.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "saves/BackKey.h"
#include "saves/VellAndroidHelper.h"
#include "story/BacklogMessageUI.h"

namespace veyra {

void BacklogCloseButton::Awake() {
    ScriptableButton::Awake();
    panel_ = GetComponentInParent<engine::BacklogPanel>(true);
}

void BacklogCloseButton::Start() {
    backHandle_ = VellAndroidHelper::OnBackPressed.AddListener([this] { OnBack(); });
    joined_ = true;
}

void BacklogCloseButton::OnDestroy() {
    // Start may not have run, and then there is no handle to remove. The listener captures this,
    // so it must not outlive the button.
    if (joined_) VellAndroidHelper::OnBackPressed.RemoveListener(backHandle_);
    joined_ = false;
}

void BacklogCloseButton::OnButtonClick() {
    if (engine::BacklogPanel* history = panel_.get(); history && history->Visible()) history->Hide();
}

void BacklogCloseButton::OnBack() {
    engine::BacklogPanel* history = panel_.get();
    if (!history || !history->Visible() || !BackKey::IsForMe(history->gameObject())) return;
    history->Hide();
}

void BacklogScroll::Awake() {
    panel_ = GetComponentInParent<engine::BacklogPanel>(true);
    if (engine::BacklogPanel* history = panel_.get())
        visibility_ = history->onVisibilityChanged.AddListener([this](bool visible) {
            // Opened at the latest line, laid out before its first frame is drawn.
            if (visible) {
                offset_ = 0;
                Place();
            }
        });
}

void BacklogScroll::OnDestroy() {
    if (engine::BacklogPanel* history = panel_.get()) history->onVisibilityChanged.RemoveListener(visibility_);
}

void BacklogScroll::ScrollBy(float units) {
    offset_ += units;
    Place();
}

void BacklogScroll::LateUpdate() {
    const engine::BacklogPanel* history = panel_.get();
    // A hidden history costs nothing per frame; it is laid out again when shown.
    if (history && !history->Visible()) return;
    // Keys and wheel are read only while BackKey assigns input to this panel. With no panel found,
    // the column is still placed but takes neither.
    if (history && BackKey::IsForMe(history->gameObject())) {
        const engine::Input& input = world().input();
        if (input.GetKeyDown(engine::KeyCode::UpArrow)) offset_ += keyStep;
        if (input.GetKeyDown(engine::KeyCode::DownArrow)) offset_ -= keyStep;
        // The wheel turned up reads further back, as in any list.
        offset_ += input.scrollDelta() * wheelStep;
    }
    Place();
}

float BacklogScroll::ScreenPixelsPerUnit() const {
    const auto screen = engine::ScreenRect(gameObject());
    const engine::Rect local = engine::LocalRect(gameObject());
    // The fallback of 1 also keeps OnDrag from dividing by zero. A window 1080 units high drawn
    // 540 pixels high gives 0.5, so dragging down 10 pixels scrolls back 20 units.
    if (!screen || local.height <= 0 || screen->height <= 0) return 1;
    return screen->height / local.height;
}

// Nothing to prepare: the column follows every move of the drag.
void BacklogScroll::OnBeginDrag(engine::PointerEventData&) {}

void BacklogScroll::OnDrag(engine::PointerEventData& eventData) {
    // The column follows the pointer: dragging up brings newer entries back from below.
    ScrollBy(-eventData.delta.y / ScreenPixelsPerUnit());
}

void BacklogScroll::Place() {
    engine::GameObject* column = content.get();
    if (!column) return;
    float spacing = 0;
    float height = 0;
    std::size_t shown = 0;
    for (std::size_t i = 0; i < column->childCount(); ++i) {
        engine::GameObject& entry = column->GetChild(i);
        if (!entry.activeSelf() || entry.IsDestroyPending()) continue;
        // Fitting comes before the height is read, or the sum would use the entry's old size.
        if (auto* view = entry.GetComponent<BacklogMessageUI>()) view->FitHeight();
        height += entry.rectTransform().sizeDelta.y;
        ++shown;
    }
    if (auto* layout = column->GetComponent<engine::VerticalLayoutGroup>()) {
        layout->Arrange();
        spacing = layout->spacing;
    }
    if (shown > 1) height += spacing * static_cast<float>(shown - 1);
    const float window = engine::LocalRect(gameObject()).height;
    // Three entries of 100 with spacing 10 make 320; in a window of 200 that leaves 120 to scroll.
    // A column shorter than the window gives 0, which pins it.
    maxOffset_ = std::max(0.0f, height - window);
    offset_ = std::clamp(offset_, 0.0f, maxOffset_);
    // A negative y sinks the newest entries below the window and lets older ones come down into
    // view.
    column->rectTransform().anchoredPosition.y = -offset_;
}

}  // namespace veyra
