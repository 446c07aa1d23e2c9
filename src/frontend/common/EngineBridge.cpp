/*
 * Gives a front end one view of the running script engine and passes the player's actions back to
 * it. Printed messages arrive through a listener added whenever an engine finishes initializing.
 * Choices and panels are polled: Observe compares them with the lists kept from its previous call
 * and reports only differences. Services are looked up on each call and not stored, because a new
 * engine brings new ones; without the service a query answers empty or false.
 */
#include "frontend/common/EngineBridge.h"

#include "platform/bridge/JavaBridge.h"
#include "platform/bridge/LocalGameService.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/choices/ChoiceHandlerButton.h"
#include "platform/script/choices/ChoiceHandlerManager.h"
#include "platform/script/input/InputManager.h"
#include "platform/script/player/ScriptPlayer.h"
#include "platform/script/printers/TextPrinterManager.h"
#include "platform/script/ui/ManagedPanel.h"
#include "platform/script/ui/UIManager.h"
#include "platform/ui/Button.h"

namespace veyra::frontend {

EngineBridge::EngineBridge(engine::World& world) : world_(world), self_(std::make_shared<EngineBridge*>(this)) {
    initListener_ = engine::ScriptEngine::AddInitializationFinishedListener([this] { OnInitialized(); });
    // The listener covers engines that finish later. One that finished before this bridge was
    // built is hooked up directly, or its messages would go unreported.
    if (engine::ScriptEngine::Initialized()) OnInitialized();
}

// Only the initialization listener is removed by hand. Clearing the shared pointer cell silences
// the printer listeners, which may live longer than the bridge.
EngineBridge::~EngineBridge() {
    engine::ScriptEngine::RemoveInitializationFinishedListener(initListener_);
    *self_ = nullptr;
}

void EngineBridge::OnInitialized() {
    // A fresh engine has fresh services; the listener on a torn-down one went with it, so it is
    // never removed by hand (its address may already belong to something else).
    auto* printers = engine::ScriptEngine::GetService<engine::TextPrinterManager>();
    if (!printers) return;
    printers->onPrinted.AddListener(
        [weak = std::weak_ptr<EngineBridge*>(self_)](const engine::PrintedMessage& message) {
            // The listener holds the cell weakly and never the bridge itself, so a message printed
            // after the bridge is gone finds the cell expired or null and is dropped.
            if (const auto self = weak.lock(); self && *self) (*self)->ReportPrinted(message);
        });
}

void EngineBridge::ReportPrinted(const engine::PrintedMessage& message) {
    engine::Log::Info("Printed: " + Describe(message));
    if (listener_.printed) listener_.printed(message);
}

void EngineBridge::Observe() {
    const auto choices = VisibleChoices();
    std::vector<std::string> summaries;
    summaries.reserve(choices.size());
    for (const auto& c : choices) summaries.push_back(c.summary);
    // An emptied list is a change too: the listener then gets an empty list, while the log gets no
    // line. The summaries are stored before the listener runs, so a nested Observe call does not
    // report them twice.
    if (summaries != lastChoices_) {
        lastChoices_ = std::move(summaries);
        if (!choices.empty()) engine::Log::Info("Choices: " + Describe(choices));
        if (listener_.choices) listener_.choices(choices);
    }

    auto panels = Panels();
    if (panels != lastPanels_) {
        for (const auto& panel : panels) {
            // A panel not in the previous list counts as hidden, so a new panel is reported if it
            // is visible and passed over if it is not.
            bool was = false;
            for (const auto& old : lastPanels_)
                if (old.name == panel.name) was = old.visible;
            if (panel.visible == was) continue;
            engine::Log::Info((panel.visible ? "Panel shown: " : "Panel hidden: ") + panel.name);
            if (listener_.panel) listener_.panel(panel.name, panel.visible);
        }
        lastPanels_ = std::move(panels);
    }
}

std::vector<VisibleChoice> EngineBridge::VisibleChoices() const {
    std::vector<VisibleChoice> out;
    const auto* choices = engine::ScriptEngine::GetService<engine::ChoiceHandlerManager>();
    if (!choices) return out;
    // The button's address is handed out without ownership and holds only while that button
    // exists. Observe therefore keeps just the summaries between calls.
    for (auto* button : choices->VisibleChoices())
        if (button) out.push_back({button->choiceState().summary, &button->button()});
    return out;
}

bool EngineBridge::StoryPlaying() const {
    const auto* player = engine::ScriptEngine::GetService<engine::ScriptPlayer>();
    return player && player->Playing();
}

bool EngineBridge::InteractionBlocked() const {
    const auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
    return ui && ui->InteractionBlocked();
}

// Returns true when something took the key, and false when there is neither a game service to send
// it nor an input manager.
bool EngineBridge::PressBackKey() {
    // On the phone the back key reaches the game only through the game service's bridge.
    if (world_.application().platform() == engine::RuntimePlatform::Android)
        if (auto side = std::dynamic_pointer_cast<engine::LocalGameService>(engine::JavaBridge::GetJavaSide())) {
            side->PressBack();
            return true;
        }
    auto* input = engine::ScriptEngine::GetService<engine::InputManager>();
    if (!input) return false;
    input->PressBackKey();
    return true;
}

void EngineBridge::Continue() {
    if (auto* player = engine::ScriptEngine::GetService<engine::ScriptPlayer>()) player->Continue();
}

bool EngineBridge::ToggleSkip() {
    auto* player = engine::ScriptEngine::GetService<engine::ScriptPlayer>();
    if (!player) return false;
    // The answer is read back from the player after the request, so it tells the state really
    // reached and not the one asked for. ToggleAuto does the same.
    player->SetSkipEnabled(!player->SkipActive());
    return player->SkipActive();
}

bool EngineBridge::ToggleAuto() {
    auto* player = engine::ScriptEngine::GetService<engine::ScriptPlayer>();
    if (!player) return false;
    player->SetAutoPlayEnabled(!player->AutoPlayActive());
    return player->AutoPlayActive();
}

std::vector<PanelView> EngineBridge::Panels() const {
    std::vector<PanelView> out;
    const auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
    if (!ui) return out;
    for (const auto* panel : ui->Panels()) out.push_back({panel->gameObject().name(), panel->Visible()});
    return out;
}

// The author's id stands in for an empty name, and a message with neither is given as its text
// alone, without a colon.
std::string EngineBridge::Describe(const engine::PrintedMessage& message) {
    const std::string& author = message.authorName.empty() ? message.authorId : message.authorName;
    return author.empty() ? message.text : author + ": " + message.text;
}

// Numbers count from 1: the summaries "Stay" and "Go" give "1) Stay | 2) Go". An empty list gives
// an empty string.
std::string EngineBridge::Describe(const std::vector<VisibleChoice>& choices) {
    std::string out;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (i) out += " | ";
        out += std::to_string(i + 1) + ") " + choices[i].summary;
    }
    return out;
}

}  // namespace veyra::frontend
