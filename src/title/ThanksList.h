#pragma once
// The thanks list: a paged panel of supporters' names in categories the player picks with tab
// buttons (child k of `tabRoot` is category k + 1; names from ThanksLinkData, loaded once when the
// panel is created). Each tab has a fixed layout: tabs 0 and 8 show 10 names a page
// (`displayPanel_3`), tabs 1 and 9 show 24 (`displayPanel_5`), all others 48 (`displayPanel_7`).
// Names longer than 16 characters are cut to 16 whole characters. The page buttons step one or five
// pages and wrap around; `text_Pages` reads "page/pages".
//
// When things happen:
//   Awake      loads the names, selects tab 0.
//   OnEnable   wires the buttons (return → hide, page steps, tabs); OnDisable unwires them, so a
//              panel switched off and on again has each handler exactly once.
//   Show       shows the panel 200 ms later (frame-based). Hiding is the panel's own.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/Lifetime.h"
#include "platform/core/Object.h"
#include "platform/script/ui/ManagedPanel.h"
#include "platform/ui/Event.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace veyra {

class ThanksList : public engine::ManagedPanel {
public:
    static constexpr int kShowDelayMs = 200;
    static constexpr int kEnterDelayMs = 700;
    static constexpr std::size_t kMaxNameCharacters = 16;
    static constexpr int kMaxPageIndex = 999;

    // --- set by the designer -------------------------------------------------------------------
    engine::Ref<engine::Button> returnButton;
    engine::Ref<engine::Button> backwardMaxButton;
    engine::Ref<engine::Button> backwardButton;
    engine::Ref<engine::Button> forwardMaxButton;
    engine::Ref<engine::Button> forwardButton;
    engine::Ref<engine::Text> text_Pages;
    engine::Ref<engine::GameObject> tabRoot;
    engine::Ref<engine::GameObject> displayPanel_3;
    engine::Ref<engine::GameObject> displayPanel_5;
    engine::Ref<engine::GameObject> displayPanel_7;
    engine::Ref<engine::GameObject> bottomPanel;
    std::vector<float> fontSizeSettings = std::vector<float>(15, 0.0f);

    int tabIndex = 0;
    int pageIndex = 0;
    int pageMax = 0;
    int slotCount = 0;
    std::vector<engine::Ref<engine::Text>> displaySlots;
    std::map<int, std::vector<std::string>> displayList;

    void Show() override;
    // For animation or button wiring in the scene.
    void PlayAni();
    void PlayEmpty();

    // Out-of-range tabs are refused with a warning.
    void SelectTab(int index);
    void StepPages(int step);

    // Names per page of a tab.
    [[nodiscard]] static int PageSizeFor(int tab);
    // The first `maxCharacters` whole characters (UTF-8) of a name.
    [[nodiscard]] static std::string CutName(const std::string& name, std::size_t maxCharacters = kMaxNameCharacters);
    // The names of the selected tab (empty when it has none).
    [[nodiscard]] const std::vector<std::string>& CurrentNames() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SelectLayout();
    void RefreshPage();
    void Wire(engine::Button* button, std::function<void()> handler);
    [[nodiscard]] engine::Task<> ShowLater();
    [[nodiscard]] engine::Task<> PlayAniLater();

    std::vector<std::pair<engine::Ref<engine::Button>, engine::ListenerHandle>> wired_;
    unsigned showGeneration_ = 0;
    // The delayed show and entry end with the list.
    engine::Lifetime lifetime_;
};

}  // namespace veyra
