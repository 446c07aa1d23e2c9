/*
 * Finds choice handler panels by id through the UI service and passes the script's requests on to
 * them. It holds no choices itself: the panels' buttons are the only record, and Choices and
 * VisibleChoices read them afresh on each call. A pick goes through the button's own click, so
 * SelectChoice and a real click run the same listeners. When there is no UI service, lookups come
 * back empty and ResetService does nothing.
 */
#include "platform/script/choices/ChoiceHandlerManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/choices/ChoiceHandlerButton.h"
#include "platform/script/choices/ChoiceHandlerPanel.h"
#include "platform/script/ui/UIManager.h"
#include "platform/ui/Button.h"

namespace engine {

// Every early return or logged error leaves defaultHandlerId_ at kDefaultHandlerId, so a bad
// section never stops the service from being made.
ChoiceHandlerManager::ChoiceHandlerManager(const EngineConfiguration& config) {
    const auto it = config.json.find("choices");
    if (it == config.json.end()) return;
    if (!it->is_object()) {
        Log::Error("game.json: /choices must be an object; the choice handlers use their defaults");
        return;
    }
    if (const auto handler = it->find("defaultHandler"); handler != it->end()) {
        if (handler->is_string() && !handler->get<std::string>().empty())
            defaultHandlerId_ = handler->get<std::string>();
        else
            Log::Error("game.json: /choices/defaultHandler must be a non-empty string");
    }
}

std::unique_ptr<EngineService> ChoiceHandlerManager::Create(World& world, const EngineConfiguration& config) {
    (void)world;
    return std::make_unique<ChoiceHandlerManager>(config);
}

UIManager* ChoiceHandlerManager::Ui() { return ScriptEngine::GetService<UIManager>(); }

ChoiceHandlerPanel* ChoiceHandlerManager::GetHandler(std::string_view handlerId) const {
    UIManager* ui = Ui();
    if (!ui) return nullptr;
    for (ChoiceHandlerPanel* handler : ui->GetUIs<ChoiceHandlerPanel>())
        if (handler->handlerId == handlerId) return handler;
    return nullptr;
}

bool ChoiceHandlerManager::AddChoice(const std::string& handlerId, ChoiceState choice) {
    ChoiceHandlerPanel* handler = GetHandler(handlerId);
    if (!handler) {
        Log::Error("Choices: there is no choice handler '" + handlerId + "' for the choice \"" + choice.summary + "\"");
        return false;
    }
    // The id must be set before the button is built, because the lookup below finds the button by
    // it.
    if (choice.id.empty()) choice.id = ChoiceState::NewId();
    handler->AddChoiceButton(choice);
    // AddChoiceButton returns nothing, so success is judged by looking the id up. A repeated id
    // finds the button already there and also counts as success.
    if (!handler->FindButton(choice.id)) return false;  // the handler has logged why
    // Shown only after the button is in place, so the panel has a button to give the focus to.
    if (!handler->Visible()) handler->Show();
    return true;
}

std::vector<ChoiceState> ChoiceHandlerManager::Choices(std::string_view handlerId) const {
    std::vector<ChoiceState> out;
    if (const ChoiceHandlerPanel* handler = GetHandler(handlerId))
        for (const ChoiceHandlerButton* button : handler->buttons()) out.push_back(button->choiceState());
    return out;
}

void ChoiceHandlerManager::RemoveChoice(std::string_view handlerId, const std::string& choiceId) {
    if (ChoiceHandlerPanel* handler = GetHandler(handlerId)) handler->RemoveChoiceButton(choiceId);
}

void ChoiceHandlerManager::ClearChoices(std::string_view handlerId) {
    if (ChoiceHandlerPanel* handler = GetHandler(handlerId)) handler->RemoveAllChoiceButtons();
}

std::vector<ChoiceHandlerButton*> ChoiceHandlerManager::VisibleChoices() const {
    std::vector<ChoiceHandlerButton*> out;
    UIManager* ui = Ui();
    if (!ui) return out;
    for (const ChoiceHandlerPanel* handler : ui->GetUIs<ChoiceHandlerPanel>()) {
        // A panel can count as visible while a parent object is switched off, so both are checked;
        // single buttons that are switched off are left out below.
        if (!handler->Visible() || !handler->gameObject().activeInHierarchy()) continue;
        for (ChoiceHandlerButton* button : handler->buttons())
            if (button->gameObject().activeInHierarchy()) out.push_back(button);
    }
    return out;
}

bool ChoiceHandlerManager::SelectChoice(std::string_view handlerId, const std::string& choiceId) {
    const ChoiceHandlerPanel* handler = GetHandler(handlerId);
    ChoiceHandlerButton* choice = handler ? handler->FindButton(choiceId) : nullptr;
    if (!choice) {
        // An unknown handler and an unknown choice both end here, since a null handler gives a
        // null choice.
        Log::Warning("Choices: there is no choice '" + choiceId + "' on the handler '" + std::string(handlerId) +
                     "' to select");
        return false;
    }
    Button& button = choice->button();
    // The check is made here so that a locked or inactive button gives a warning and a false
    // result, and its listeners are not run.
    if (!button.isActiveAndEnabled() || !button.IsInteractable()) {
        Log::Warning("Choices: the choice \"" + choice->choiceState().summary + "\" cannot be selected now");
        return false;
    }
    // The listeners run inside this call, so the pick may already have been announced when it
    // returns.
    button.Click();
    return true;
}

// Buttons go before the panel hides; removing them also cancels a clear still waiting from an
// earlier pick, so nothing is left to run on the next choices.
void ChoiceHandlerManager::ResetService() {
    UIManager* ui = Ui();
    if (!ui) return;
    for (ChoiceHandlerPanel* handler : ui->GetUIs<ChoiceHandlerPanel>()) {
        handler->RemoveAllChoiceButtons();
        if (handler->Visible()) handler->Hide();
    }
}

}  // namespace engine
