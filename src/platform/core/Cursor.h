#pragma once
// Whether the pointer's cursor is drawn. Full-screen moments (movies, subtitle rolls) hide it; a
// front end with a cursor reads this every frame. The current world's: a new world shows it.
// Main thread only.

#include "platform/core/WorldContext.h"

namespace engine {

class Cursor {
public:
    [[nodiscard]] static bool visible() { return !hidden(); }
    static void SetVisible(bool visible) { hidden() = !visible; }

private:
    static bool& hidden() { return WorldStatic<Cursor, bool>(); }
};

}  // namespace engine
