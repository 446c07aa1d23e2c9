#pragma once
// The title screen's gallery buttons. CustomTitleGalleryButton raises the UI transition and opens
// the CG gallery (visible 200 ms later), on its movie page when `moviePage` is set (the title's
// movie gallery button). TitleuiCGButton opens the gallery found through the gallery role, without
// the transition.

#include "platform/script/ui/ScriptableButton.h"

namespace engine {
class UIManager;
}

namespace veyra {

class CustomTitleGalleryButton : public engine::ScriptableButton {
public:
    engine::UIManager* uiManager = nullptr;
    bool moviePage = false;

protected:
    void Awake() override;
    void OnButtonClick() override;
};

class TitleuiCGButton : public engine::ScriptableButton {
protected:
    void OnButtonClick() override;
};

}  // namespace veyra
