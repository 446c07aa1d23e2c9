#pragma once
// The galleries in terminal play. A picture's cell is listed with whether it is unlocked ("1) Cell0
// (locked)"), a movie's slot under its title (the text the slot shows, or the movie's id when it
// shows none); the movies still locked cannot be pressed, so they are listed under the menu once the
// movie page shows and again when that changes ("  | locked: FakeED, VocalConcert_CN").

#include <string>
#include <vector>

#include "frontend/headless/PanelMenu.h"
#include "frontend/headless/TerminalView.h"

namespace veyra::frontend {}  // namespace veyra::frontend

namespace veyra {
class MovieGallerySlot;
}

namespace veyra::frontend {

// The title a movie goes by: the text its gallery slot shows, or the movie's id.
[[nodiscard]] std::string MovieSlotTitle(const MovieGallerySlot& slot);

// PanelMenu's labeller for the galleries' buttons; other labels stay as they are.
[[nodiscard]] std::string GalleryLabel(const engine::Button& button, const std::string& label);

class GalleryView final : public TerminalView {
public:
    void AfterFrame(TerminalContext& context) override;

private:
    std::vector<std::string> shownLocked_;
};

}  // namespace veyra::frontend
