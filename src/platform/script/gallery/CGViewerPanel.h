#pragma once
// The gallery's full-screen viewer: shows one cell's pictures one after another. A tap on the
// picture (or the next button) goes to the next variant and closes the viewer after the last; the
// close button closes it at once. Empty entries (locked variants) are skipped.

#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/script/ui/ManagedPanel.h"
#include "platform/ui/Event.h"
#include "platform/ui/Texture.h"

namespace engine {

class Button;
class RawImage;
class Text;

class CGViewerPanel : public ManagedPanel {
public:
    // --- set by the designer -------------------------------------------------------------------
    Ref<RawImage> image;
    Ref<Button> nextButton;  // usually a full-screen button over the picture
    Ref<Button> closeButton;
    Ref<Text> counter;  // "1 / 3"

    // Shows the non-empty textures, the first one at once; with none it stays as it is.
    void Show(const std::vector<std::shared_ptr<Texture>>& textures);
    using ManagedPanel::Show;
    // The next picture, or hides after the last one. False when it hid.
    bool ShowNext();

    [[nodiscard]] const std::vector<std::shared_ptr<Texture>>& Textures() const { return textures_; }
    [[nodiscard]] int Index() const { return index_; }
    [[nodiscard]] Texture* Current() const;

protected:
    void Awake() override;
    void OnDestroy() override;
    void HandleVisibilityChanged(bool visible) override;

private:
    void Present();

    std::vector<std::shared_ptr<Texture>> textures_;
    int index_ = 0;
    ListenerHandle nextHandle_;
    ListenerHandle closeHandle_;
};

}  // namespace engine
