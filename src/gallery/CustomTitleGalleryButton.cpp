#include "gallery/CustomTitleGalleryButton.h"

#include "gallery/CustomCGGalleryPanel.h"
#include "platform/async/FrameWait.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/gallery/ICGGalleryUI.h"
#include "platform/script/ui/UIManager.h"
#include "story/UITransition.h"

namespace veyra {

void CustomTitleGalleryButton::Awake() {
    ScriptableButton::Awake();
    uiManager = engine::ScriptEngine::GetService<engine::UIManager>();
}

void CustomTitleGalleryButton::OnButtonClick() {
    UITransition::Raise();
    auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
    auto* gallery = ui ? ui->GetUI<CustomCGGalleryPanel>() : nullptr;
    if (!gallery) return;
    gallery->Show();
    if (!moviePage) return;
    // The page switch waits for the delayed show, which opens the gallery on its picture page.
    const engine::Ref<CustomCGGalleryPanel> target(gallery);
    [](engine::Ref<CustomCGGalleryPanel> panel) -> engine::Task<> {
        // Named: GCC 12 destroys a capturing lambda awaited as a temporary twice.
        const auto shown = [panel] { return !panel || panel->Visible(); };
        co_await engine::WaitUntil(shown);
        if (CustomCGGalleryPanel* p = panel.get()) p->ShowMoviePage(true);
    }(target)
                                                       .Forget();
}

void TitleuiCGButton::OnButtonClick() {
    auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
    if (auto* gallery = ui ? ui->GetUI<engine::ICGGalleryUI>() : nullptr) gallery->Show();
}

}  // namespace veyra
