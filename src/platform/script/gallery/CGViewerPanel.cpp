/*
 * Pages through a list of pictures. Show keeps the non-null textures and starts at the first,
 * ShowNext steps on and hides the panel after the last, and Present writes the current picture and
 * its counter to the UI. The methods share textures_ and index_, which are filled before the panel
 * is shown and reset when it is told that it is hidden.
 */
#include "platform/script/gallery/CGViewerPanel.h"

#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace engine {

void CGViewerPanel::Awake() {
    ManagedPanel::Awake();
    // The listeners capture this, so their handles are kept for OnDestroy to remove them.
    if (Button* next = nextButton.get()) nextHandle_ = next->onClick.AddListener([this] { ShowNext(); });
    if (Button* close = closeButton.get()) closeHandle_ = close->onClick.AddListener([this] { Hide(); });
}

void CGViewerPanel::OnDestroy() {
    if (Button* next = nextButton.get()) next->onClick.RemoveListener(nextHandle_);
    if (Button* close = closeButton.get()) close->onClick.RemoveListener(closeHandle_);
}

void CGViewerPanel::Show(const std::vector<std::shared_ptr<Texture>>& textures) {
    std::vector<std::shared_ptr<Texture>> shown;
    for (const auto& texture : textures)
        if (texture) shown.push_back(texture);
    if (shown.empty()) return;
    textures_ = std::move(shown);
    index_ = 0;
    Present();
    ManagedPanel::Show();
}

bool CGViewerPanel::ShowNext() {
    // With three pictures, index_ 0 and 1 step on; at 2, 2 + 1 < 3 fails and the panel hides.
    if (index_ + 1 < static_cast<int>(textures_.size())) {
        ++index_;
        Present();
        return true;
    }
    Hide();
    return false;
}

Texture* CGViewerPanel::Current() const {
    // After a hide the list is empty and index_ is 0, so 0 >= 0 yields nullptr.
    if (index_ < 0 || index_ >= static_cast<int>(textures_.size())) return nullptr;
    return textures_[static_cast<std::size_t>(index_)].get();
}

void CGViewerPanel::Present() {
    if (RawImage* picture = image.get())
        picture->texture = textures_.empty() ? nullptr : textures_[static_cast<std::size_t>(index_)];
    if (Text* label = counter.get())
        label->text = std::to_string(index_ + 1) + " / " + std::to_string(textures_.size());
}

void CGViewerPanel::HandleVisibilityChanged(bool visible) {
    ManagedPanel::HandleVisibilityChanged(visible);
    // A closed viewer lets go of the pictures, so the cells alone decide what stays loaded.
    if (!visible) {
        textures_.clear();
        index_ = 0;
        if (RawImage* picture = image.get()) picture->texture = nullptr;
    }
}

}  // namespace engine
