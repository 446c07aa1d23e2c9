#pragma once
// The CG gallery panel's role, for code that needs the gallery without knowing the game's class
// (the movie skip prompt asks whether it is visible; the title asks it to show).

#include "platform/script/ui/IManagedUI.h"

namespace engine {

class ICGGalleryUI : public virtual IManagedUI {
public:
    // Cells after the gallery's initialisation.
    [[nodiscard]] virtual int CGCount() const = 0;
};

}  // namespace engine
