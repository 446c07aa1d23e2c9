#pragma once
// What a front end asks of the running game beyond the world itself: the choices on screen, whether
// the UI takes input, and the phone's back key. The input-script driver talks to this rather than to
// the engine's services directly, so its behaviour can be proved on a small world without them.

#include <string>
#include <vector>

namespace engine {
class Button;
}

namespace veyra::frontend {

struct VisibleChoice {
    std::string summary;
    engine::Button* button = nullptr;
};

class GameControls {
public:
    virtual ~GameControls() = default;
    GameControls(const GameControls&) = delete;
    GameControls& operator=(const GameControls&) = delete;

    // The buttons of every visible choice handler, in the order the player sees them.
    [[nodiscard]] virtual std::vector<VisibleChoice> VisibleChoices() const = 0;
    // True while the UI service's interaction blocker takes every tap.
    [[nodiscard]] virtual bool InteractionBlocked() const = 0;
    // Delivers the phone's back key to the game's next input sampling; false when nothing would
    // receive it (no input service).
    virtual bool PressBackKey() = 0;

protected:
    GameControls() = default;
};

}  // namespace veyra::frontend
