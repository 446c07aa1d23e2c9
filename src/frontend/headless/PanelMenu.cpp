#include "frontend/headless/PanelMenu.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/backlog/BacklogPanel.h"
#include "platform/script/choices/ChoiceHandlerButton.h"
#include "platform/script/ui/UIManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace veyra::frontend {

namespace {

std::string LabelOf(const engine::Button& button) {
    // Empty texts are skipped, so an icon button with a blank label falls back to its object's
    // name.
    for (const engine::Text* text : button.gameObject().GetComponentsInChildren<engine::Text>())
        if (!text->text.empty()) return text->text;
    return button.gameObject().name();
}

const engine::GameObject* FrontmostModal(const engine::GameObject* modalRoot) {
    if (!modalRoot) return nullptr;
    // Searches from the last child backwards, since later siblings count as being in front. The
    // test-then-decrement form lets the unsigned index stop at zero and handles a root without
    // children.
    for (std::size_t i = modalRoot->childCount(); i-- > 0;)
        if (const engine::GameObject& child = modalRoot->GetChild(i); child.activeSelf()) return &child;
    return nullptr;
}

// The buttons under `object`, as GetComponentsInChildren lists them, without walking into a subtree
// that a group makes non-interactable (a hidden panel, a full backlog): none of its buttons could be
// listed, unless a group below ignores its parents.
void CollectButtons(const engine::GameObject& object, bool groupsMayReenable, std::vector<engine::Button*>& out) {
    if (!object.activeInHierarchy()) return;
    // If some group ignores its parents, a button below a disabled group may still be usable, so
    // nothing is pruned here and Entries sorts it out with IsInteractable.
    if (!groupsMayReenable)
        for (const engine::CanvasGroup* group : object.GetComponents<engine::CanvasGroup>())
            if (group->enabled() && !group->interactable) return;
    for (engine::Button* button : object.GetComponents<engine::Button>()) out.push_back(button);
    for (std::size_t i = 0; i < object.childCount(); ++i) CollectButtons(object.GetChild(i), groupsMayReenable, out);
}

}  // namespace

std::vector<PanelMenuEntry> PanelMenu::Entries(engine::World& world, const Labeller& labeller) {
    (void)world;  // the engine's UI service holds what is on screen
    std::vector<PanelMenuEntry> out;
    const auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
    if (!ui || !ui->Root()) return out;
    const engine::GameObject* front = FrontmostModal(ui->ModalRoot());
    const engine::GameObject& scope = front ? *front : *ui->Root();
    std::vector<engine::Button*> buttons;
    CollectButtons(scope, engine::CanvasGroup::AnyIgnoresParentGroups(), buttons);
    for (engine::Button* button : buttons) {
        if (!button->isActiveAndEnabled() || !button->IsInteractable()) continue;
        if (button->GetComponent<engine::ChoiceHandlerButton>()) continue;
        std::string label = LabelOf(*button);
        if (labeller) label = labeller(*button, label);
        out.push_back({std::move(label), button->gameObject().Path(), engine::Ref<engine::Button>(button)});
    }
    return out;
}

std::string PanelMenu::Describe(const std::vector<PanelMenuEntry>& entries) {
    std::string out;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i) out += " | ";
        out += std::to_string(i + 1) + ") " + entries[i].label;
    }
    return out;
}

std::vector<std::string> PanelMenu::Texts(engine::World& world) {
    (void)world;
    std::vector<std::string> out;
    const auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
    const engine::GameObject* front = ui ? FrontmostModal(ui->ModalRoot()) : nullptr;
    if (!front) return out;
    // The history has a view of its own (HistoryView), printed once as it opens.
    if (front->GetComponent<engine::BacklogPanel>()) return out;
    for (const engine::Text* text : front->GetComponentsInChildren<engine::Text>())
        if (!text->text.empty() && !text->GetComponentInParent<engine::Button>()) out.push_back(text->text);
    return out;
}

void PanelMenu::Update(engine::World& world, bool choicesVisible,
                       const std::function<void(const std::vector<PanelMenuEntry>&)>& show,
                       const std::function<void(const std::vector<std::string>&)>& showTexts,
                       const Labeller& labeller) {
    if (auto texts = Texts(world); texts != shownTexts_) {
        shownTexts_ = std::move(texts);
        if (!shownTexts_.empty() && showTexts) showTexts(shownTexts_);
    }
    // While choices are shown the digits are theirs; the menu behind them is the same one after, and
    // is not printed again for having been covered.
    covered_ = choicesVisible;
    if (covered_) return;
    auto entries = Entries(world, labeller);
    std::vector<std::string> paths;
    paths.reserve(entries.size());
    for (const auto& entry : entries) paths.push_back(entry.path + "\n" + entry.label);
    // The same buttons may be new objects (the engine reloaded and built the title again): the menu
    // on screen still reads right, but its digits must press the buttons that exist now.
    if (paths == shownPaths_) {
        shown_ = std::move(entries);
        return;
    }
    shownPaths_ = std::move(paths);
    shown_ = std::move(entries);
    if (!shown_.empty() && show) show(shown_);
}

bool PanelMenu::Pick(int n) {
    if (covered_ || n < 1 || static_cast<std::size_t>(n) > shown_.size()) return false;
    engine::Button* button = shown_[static_cast<std::size_t>(n - 1)].button.get();
    if (!button || !button->isActiveAndEnabled() || !button->IsInteractable()) return false;
    const auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
    if (ui && ui->InteractionBlocked()) return false;
    button->Click();
    return true;
}

}  // namespace veyra::frontend
