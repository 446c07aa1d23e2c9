#pragma once
// A cell of the paged CG grid: a button that shows one CGSlotData. The grid hands every cell the
// callback that opens the viewer (Initialize) and rebinds the cells to the page's data on every
// page turn (Bind). The game's cell derives from it and decides what the cell shows and when it
// opens the viewer.

#include <functional>
#include <memory>
#include <vector>

#include "platform/script/gallery/CGSlotData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Texture.h"

namespace engine {

class CGGalleryGridSlot : public Button {
public:
    using ShowTextures = std::function<void(const std::vector<std::shared_ptr<Texture>>&)>;

    virtual void Initialize(ShowTextures showTextures) { showTextures_ = std::move(showTextures); }
    // The data to show from now on.
    virtual void Bind(const CGSlotData& data) { data_ = data; }

    [[nodiscard]] const CGSlotData& Data() const { return data_; }

protected:
    ShowTextures showTextures_;
    CGSlotData data_;
};

}  // namespace engine
