#pragma once
// Whether the pointer's cursor is drawn. Full-screen moments (movies, subtitle rolls) hide it; a
// front end with a cursor reads this every frame. Main thread only.

namespace engine {

class Cursor {
public:
    [[nodiscard]] static bool visible() { return visible_; }
    static void SetVisible(bool visible) { visible_ = visible; }

private:
    static inline bool visible_ = true;
};

}  // namespace engine
