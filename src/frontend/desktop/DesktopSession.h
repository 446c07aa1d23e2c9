#pragma once
// Everything the window front end sets up around a world: SDL with its video, fonts and mixer,
// the window, the font measurer, the mixer output and the movie decoder for the engine's services,
// and the frame capture for screenshots. Torn down in reverse, leaving the engine as it found it
// (the headless measurer and back ends installed again); SDL itself stays up until the process ends.

#include <memory>
#include <string>

#include "frontend/desktop/DesktopWindow.h"
#include "platform/core/Expected.h"

namespace veyra::desktop {

class DesktopSession {
public:
    [[nodiscard]] static engine::Expected<std::unique_ptr<DesktopSession>> Start(engine::World& world,
                                                                                 frontend::GameControls& game,
                                                                                 WindowOptions options);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    [[nodiscard]] DesktopWindow& window() { return *window_; }

private:
    DesktopSession() = default;

    std::unique_ptr<DesktopWindow> window_;
};

}  // namespace veyra::desktop
