#pragma once
// The story command that saves the game into slot "1", uploads the saves to the cloud and leaves
// for the title:
//
//   @CustomSave
//
// The save starts and the command completes at once, so the story goes on with its next lines
// while the save runs. When that save (slot "1", the one this command started — not any other save)
// has reached the disk, its handler leaves the notification first, then runs the exit sequence
// once, with the cloud upload first (see ExitToTitle). A save that fails is logged and the story
// stays where it is.

#include "platform/script/commands/Command.h"

namespace engine {
class StateManager;
}

namespace veyra {

class CustomSave final : public engine::Command {
public:
    static constexpr const char* kSlotId = "1";

    [[nodiscard]] engine::Task<> ExecuteAsync(engine::CancellationToken token) override;

    // Saves slot "1" and joins the exit to that save's notification; what the command does.
    static void SaveAndExit(engine::StateManager& state);
};

}  // namespace veyra
