/*
 * Shows lists of names page by page, with tabs to switch between lists. Awake fills `displayList`
 * once; after that SelectTab and StepPages change `tabIndex` and `pageIndex`, and RefreshPage
 * writes the page they point at into the text slots. SelectLayout must run between a tab change
 * and RefreshPage, because it sets the slots, page size and page count that RefreshPage reads.
 * Showing and the entry animation run as delayed tasks tied to `lifetime_`.
 */
#include "title/ThanksList.h"

#include <algorithm>
#include <cmath>

#include "platform/async/FrameWait.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Utf8.h"
#include "platform/core/World.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "title/ThanksLinkData.h"

namespace veyra {

using engine::Log;

namespace {

// CurrentNames returns a reference, so the empty case needs a list that outlives the call.
const std::vector<std::string>& NoNames() {
    static const std::vector<std::string> none;
    return none;
}

}  // namespace

int ThanksList::PageSizeFor(int tab) {
    if (tab == 0 || tab == 8) return 10;
    if (tab == 1 || tab == 9) return 24;
    return 48;
}

std::string ThanksList::CutName(const std::string& name, std::size_t maxCharacters) {
    std::size_t i = 0;
    // The loop has no step of its own for `i`: DecodeOne moves it past one character, so the cut
    // falls between characters and not inside one. Two three-byte characters leave `i` at 6.
    for (std::size_t count = 0; i < name.size() && count < maxCharacters; ++count)
        (void)engine::Utf8::DecodeOne(name, i);
    return name.substr(0, i);
}

const std::vector<std::string>& ThanksList::CurrentNames() const {
    const auto it = displayList.find(tabIndex);
    return it == displayList.end() ? NoNames() : it->second;
}

void ThanksList::Awake() {
    ManagedPanel::Awake();
    // Child k gets category k + 1. A category without a resource is stored as an empty list, so
    // its tab can still be selected and shows no names.
    if (engine::GameObject* tabs = tabRoot.get())
        for (std::size_t k = 0; k < tabs->childCount(); ++k)
            displayList[static_cast<int>(k)] =
                ThanksLinkData::LoadListByCate(static_cast<int>(k) + 1).value_or(std::vector<std::string>{});
    tabIndex = 0;
    pageIndex = 0;
    SelectLayout();
    RefreshPage();
    SelectTab(0);
}

void ThanksList::Wire(engine::Button* button, std::function<void()> handler) {
    // A button the designer left unset is skipped. For the others the handle is kept, since
    // OnDisable needs it to remove the listener.
    if (!button) return;
    wired_.emplace_back(engine::Ref<engine::Button>(button), button->onClick.AddListener(std::move(handler)));
}

void ThanksList::OnEnable() {
    // Handlers still in place mean there is nothing to add; a second round would make one click
    // step twice.
    if (!wired_.empty()) return;
    Wire(returnButton.get(), [this] { Hide(); });
    Wire(backwardMaxButton.get(), [this] { StepPages(-5); });
    Wire(backwardButton.get(), [this] { StepPages(-1); });
    Wire(forwardMaxButton.get(), [this] { StepPages(5); });
    Wire(forwardButton.get(), [this] { StepPages(1); });
    if (engine::GameObject* tabs = tabRoot.get())
        for (std::size_t k = 0; k < tabs->childCount(); ++k)
            Wire(tabs->GetChild(k).GetComponent<engine::Button>(), [this, k] { SelectTab(static_cast<int>(k)); });
}

void ThanksList::OnDisable() {
    for (auto& [button, handle] : wired_)
        if (engine::Button* b = button.get()) b->onClick.RemoveListener(handle);
    wired_.clear();
}

void ThanksList::SelectLayout() {
    const int size = PageSizeFor(tabIndex);
    engine::GameObject* chosen = size == 10   ? displayPanel_3.get()
                                 : size == 24 ? displayPanel_5.get()
                                              : displayPanel_7.get();
    slotCount = size;
    displaySlots.clear();
    if (chosen)
        for (engine::Text* text : chosen->GetComponentsInChildren<engine::Text>(true)) displaySlots.emplace_back(text);
    for (engine::GameObject* layout : {displayPanel_3.get(), displayPanel_5.get(), displayPanel_7.get()})
        if (layout) layout->SetActive(layout == chosen);
    const auto count = static_cast<double>(CurrentNames().size());
    // With 24 a page, 25 names give ceil(1.04) - 1 = 1, so pages 0 and 1. An empty list gives -1,
    // which the clamp lifts to 0; StepPages relies on that, as it divides by pageMax + 1.
    pageMax = std::clamp(static_cast<int>(std::ceil(count / size)) - 1, 0, kMaxPageIndex);
}

void ThanksList::RefreshPage() {
    const auto& names = CurrentNames();
    const int size = slotCount;
    const long long start = static_cast<long long>(size) * pageIndex;
    // How many names this page holds: with 100 names at 48 a page, page 2 starts at 96 and holds
    // 4. An empty tab gives 0, which also hides the bottom panel.
    const long long n = std::min<long long>(size, static_cast<long long>(names.size()) - start);
    if (engine::GameObject* bottom = bottomPanel.get()) bottom->SetActive(n > 0);
    const std::string pages = std::to_string(pageIndex + 1) + "/" + std::to_string(pageMax + 1);
    if (engine::Text* label = text_Pages.get()) label->text = pages;
    Log::Debug("ThanksList: tab " + std::to_string(tabIndex + 1) + ", page " + pages);
    const float fontSize = static_cast<std::size_t>(tabIndex) < fontSizeSettings.size()
                               ? fontSizeSettings[static_cast<std::size_t>(tabIndex)]
                               : 0.0f;
    // A layout with fewer slots than its page size shows what fits.
    const std::size_t slots = std::min(displaySlots.size(), static_cast<std::size_t>(size));
    for (std::size_t i = 0; i < slots; ++i) {
        engine::Text* slot = displaySlots[i].get();
        if (!slot) continue;
        const long long at = start + static_cast<long long>(i);
        const bool taken = static_cast<long long>(i) < n && at >= 0 && !names[static_cast<std::size_t>(at)].empty();
        if (taken) slot->text = CutName(names[static_cast<std::size_t>(at)]);
        // A slot without a name is switched off and keeps its old text, which is overwritten
        // before the slot is shown again.
        slot->gameObject().SetActive(taken);
        // A setting of 0, or none for this tab, leaves the slot's own font size. Fractions are
        // dropped, so 18.7 becomes 18.
        if (fontSize > 0) slot->fontSize = static_cast<float>(static_cast<int>(fontSize));
    }
}

void ThanksList::SelectTab(int index) {
    engine::GameObject* tabs = tabRoot.get();
    const int tabCount = tabs ? static_cast<int>(tabs->childCount()) : 0;
    // Index 0 passes even without any tabs, so Awake's SelectTab(0) still lays out the panel when
    // `tabRoot` is unset.
    if (index < 0 || (index >= tabCount && index != 0)) {
        Log::Warning("ThanksList: there is no tab " + std::to_string(index));
        return;
    }
    tabIndex = index;
    pageIndex = 0;
    SelectLayout();
    RefreshPage();
    if (!tabs) return;
    for (std::size_t k = 0; k < tabs->childCount(); ++k) {
        engine::GameObject& tab = tabs->GetChild(k);
        // The copy is made the first time and found by name afterwards, so later selections just
        // switch it on or off.
        engine::GameObject* mark2 = tab.Find("Mark2");
        if (!mark2) {
            engine::GameObject* mark = tab.Find("Mark");
            if (!mark) continue;
            // A copy of the tab's mark that shows which tab is selected.
            mark2 = &world().CreateObject("Mark2", &tab);
            mark2->rectTransform() = mark->rectTransform();
            if (const auto* image = mark->GetComponent<engine::Image>()) {
                auto& copy = mark2->AddComponent<engine::Image>();
                copy.sprite = image->sprite;
                copy.color = image->color;
                copy.raycastTarget = false;
            }
        }
        mark2->SetActive(static_cast<int>(k) == index);
    }
}

void ThanksList::StepPages(int step) {
    const int count = pageMax + 1;
    // % keeps the sign of its left side in C++, hence the added count. With 3 pages, page 0 and
    // step -5: -5 % 3 = -2, plus 3 is 1, so page 1.
    pageIndex = ((pageIndex + step) % count + count) % count;
    RefreshPage();
}

void ThanksList::Show() { ShowLater().Forget(lifetime_.Token()); }

engine::Task<> ThanksList::ShowLater() {
    // Each call takes a new number, and a wait that ends to find a newer one gives up. Several
    // calls within the delay thus show the panel once, after the last call's wait.
    const unsigned generation = ++showGeneration_;
    co_await engine::Delay(kShowDelayMs, engine::DelayType::DeltaTime, lifetime_.Token());
    if (generation != showGeneration_) co_return;
    // The qualified name matters: a plain Show() would come back to the override and start another
    // wait instead of showing the panel.
    ManagedPanel::Show();
}

void ThanksList::PlayAni() { PlayAniLater().Forget(lifetime_.Token()); }

engine::Task<> ThanksList::PlayAniLater() {
    co_await engine::Delay(kEnterDelayMs, engine::DelayType::DeltaTime, lifetime_.Token());
    // The animator is looked up after the wait; a panel without one simply plays nothing.
    if (auto* animator = GetComponent<engine::Animator>()) animator->Play("Enter");
}

void ThanksList::PlayEmpty() {
    if (auto* animator = GetComponent<engine::Animator>()) animator->Play("Empty");
}

}  // namespace veyra
