#pragma once
// The script command that records an ending:
//
//   @CustomPassEnd end:G_END2
//
// The ending is recorded (and the diary exported), the global state is saved and awaited, and the
// cloud copy is replaced by a package without a game slot. A name that is not exactly one of the
// endings does nothing at all. A global save that does not reach the disk fails the command, so
// the upload never sends a package older than what the player just reached.

#include "platform/script/commands/Command.h"

namespace veyra {

class CustomPassEnd final : public engine::Command {
public:
    engine::StringParameter end{this, "end", engine::Required};

    [[nodiscard]] engine::Task<> ExecuteAsync(engine::CancellationToken token) override;
};

}  // namespace veyra
