/*
 * Builds, lists and removes the buttons of one choice panel and carries out a pick. Adding runs in
 * four steps: BeginAdd, CreateButton, ConnectButton and AddButton. A pick records the options in
 * the backlog, starts hiding the panel and then raises the manager's event, while the old buttons
 * stay until the hide ends. The flag clearPending_ marks that stretch: it blocks a second pick,
 * and it makes the next added choice remove the old buttons first.
 */
#include "platform/script/choices/ChoiceHandlerPanel.h"

#include <algorithm>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/backlog/BacklogPanel.h"
#include "platform/script/choices/ChoiceHandlerButton.h"
#include "platform/script/choices/ChoiceHandlerManager.h"
#include "platform/script/ui/UIManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace engine {

namespace {

// A destroyed object lasts until the end of the frame, so its reference can still resolve; a
// button on its way out must not be found, listed or focused.
bool Live(const ChoiceHandlerButton* button) {
    return button && !button->IsDestroyPending() && !button->gameObject().IsDestroyPending();
}

}  // namespace

std::vector<ChoiceHandlerButton*> ChoiceHandlerPanel::buttons() const {
    std::vector<ChoiceHandlerButton*> out;
    out.reserve(buttons_.size());
    for (const auto& ref : buttons_)
        if (ChoiceHandlerButton* button = ref.get(); Live(button)) out.push_back(button);
    return out;
}

ChoiceHandlerButton* ChoiceHandlerPanel::FindButton(const std::string& choiceId) const {
    for (ChoiceHandlerButton* button : buttons())
        if (button->choiceState().id == choiceId) return button;
    return nullptr;
}

void ChoiceHandlerPanel::AddChoiceButton(const ChoiceState& choice) {
    if (!BeginAdd(choice)) return;
    ChoiceHandlerButton* button = CreateButton(choice);
    if (!button) return;
    ConnectButton(*button);
    AddButton(*button);
}

bool ChoiceHandlerPanel::BeginAdd(const ChoiceState& choice) {
    // When a listener offers new choices while the panel is still hiding, the picked set goes now
    // and the flag is reset, so the new buttons do not mix with the old ones. This comes before
    // the id check, so an old button with the same id does not block the new one.
    if (clearPending_) RemoveAllChoiceButtons();
    return FindButton(choice.id) == nullptr;
}

ChoiceHandlerButton* ChoiceHandlerPanel::CreateButton(const ChoiceState& choice) {
    // The choice's own template wins over the panel's default.
    const std::string& templateName = choice.buttonPath.empty() ? defaultButtonTemplate : choice.buttonPath;
    const std::string what = "Choice handler '" + handlerId + "': the choice \"" + choice.summary + "\" ";
    if (templateName.empty()) {
        Log::Error(what + "has no button: the handler has no default button template");
        return nullptr;
    }
    UIManager* ui = uiManager() ? uiManager() : ScriptEngine::GetService<UIManager>();
    if (!ui) {
        Log::Error(what + "has no button: there is no UI service");
        return nullptr;
    }
    GameObject* parent = buttonsContainer ? buttonsContainer.get() : &gameObject();
    GameObject* object = ui->InstantiatePrefab(templateName, {}, parent);
    if (!object) {
        Log::Error(what + "has no button: the template '" + templateName + "' could not be built");
        return nullptr;
    }
    auto* button = object->GetComponent<ChoiceHandlerButton>();
    if (!button) {
        Log::Error(what + "has no button: the template '" + templateName +
                   "' has no ChoiceHandlerButton on its top object");
        // Destroyed so that a failed build leaves no stray object in the container.
        world().Destroy(*object);
        return nullptr;
    }
    button->Initialize(choice);
    if (choice.buttonPosition) {
        object->rectTransform().anchoredPosition = *choice.buttonPosition;
        object->AddComponent<IgnoreLayout>();  // a column layout on the container leaves it there
    }
    return button;
}

void ChoiceHandlerPanel::ConnectButton(ChoiceHandlerButton& button) {
    // The listener holds references rather than raw pointers and checks both, because the panel or
    // button may be gone by the time of a click.
    button.button().onClick.AddListener(
        [panel = Ref<ChoiceHandlerPanel>(this), pressed = Ref<ChoiceHandlerButton>(button)] {
            if (panel && pressed) panel->HandleChoice(pressed->choiceState());
        });
}

void ChoiceHandlerPanel::AddButton(ChoiceHandlerButton& button) {
    // Dead references are swept first so that a size of 1 below really means this is the first
    // live button; later buttons leave the focus where it is.
    std::erase_if(buttons_, [](const Ref<ChoiceHandlerButton>& ref) { return !Live(ref.get()); });
    buttons_.emplace_back(button);
    if (buttons_.size() != 1 || !Visible()) return;  // a hidden panel hands the focus over when shown
    if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(&button.gameObject());
}

void ChoiceHandlerPanel::RemoveChoiceButton(const std::string& choiceId) {
    ChoiceHandlerButton* button = FindButton(choiceId);
    if (!button) return;
    std::erase_if(buttons_, [button](const Ref<ChoiceHandlerButton>& ref) { return ref.get() == button; });
    world().Destroy(button->gameObject());
}

void ChoiceHandlerPanel::RemoveAllChoiceButtons() {
    // Resetting the flag lets the panel take picks again, and stops a hide still in progress from
    // clearing buttons added after this.
    clearPending_ = false;
    for (ChoiceHandlerButton* button : buttons()) world().Destroy(button->gameObject());
    buttons_.clear();
}

void ChoiceHandlerPanel::HandleChoice(const ChoiceState& choice) {
    // Two buttons tapped in one frame (or a tap and a key) must not pick twice.
    if (clearPending_) return;
    // The argument refers to state inside the button, which can be removed before the event is
    // raised, so the pick is copied.
    const ChoiceState picked = choice;
    if (addChoicesToBacklog) {
        UIManager* ui = uiManager() ? uiManager() : ScriptEngine::GetService<UIManager>();
        if (auto* backlog = ui ? ui->GetUI<BacklogPanel>() : nullptr) {
            std::vector<std::pair<std::string, bool>> options;
            // All the options are gathered while the buttons still exist. With ids a, b and c and
            // b picked, only b's entry is marked true.
            for (const ChoiceHandlerButton* button : buttons())
                options.emplace_back(button->choiceState().summary, button->choiceState().id == picked.id);
            backlog->AddChoice(std::move(options));
        }
    }
    // Set before the hide starts, because ClearAfterHideAsync removes the buttons only while this
    // flag is on.
    clearPending_ = true;
    // Hidden before anyone hears of the pick, so a listener that offers the next choices at once
    // shows them rather than having them hidden by this pick.
    ClearAfterHideAsync().Forget();
    if (auto* manager = ScriptEngine::GetService<ChoiceHandlerManager>()) manager->onChoiceSelected.Invoke(picked);
}

Task<> ChoiceHandlerPanel::ClearAfterHideAsync() {
    // The panel may be destroyed during the wait, so the reference is tested before any member is
    // touched.
    const Ref<ChoiceHandlerPanel> self(this);
    co_await ChangeVisibilityAsync(false);
    // If new choices arrived meanwhile, BeginAdd has reset the flag, and if the panel was shown
    // again it is visible; either one means the present buttons must stay.
    if (self && clearPending_ && !Visible()) RemoveAllChoiceButtons();
}

// The first live button in list order takes the focus; with none, the base panel decides.
GameObject* ChoiceHandlerPanel::FindFocusObject() {
    const auto live = buttons();
    if (!live.empty()) return &live.front()->gameObject();
    return ManagedPanel::FindFocusObject();
}

}  // namespace engine
