#pragma once
// The story command that deletes the local game slot "1" (the cloud keeps its copy until the next
// upload or cloud delete):
//
//   @CustomDeleteSave
//
// Logs one line when there was a slot to delete; nothing happens without one. Completes at once.

#include "platform/script/commands/Command.h"

namespace veyra {

class CustomDeleteSave final : public engine::Command {
public:
    [[nodiscard]] engine::Task<> ExecuteAsync(engine::CancellationToken token) override;
};

}  // namespace veyra
