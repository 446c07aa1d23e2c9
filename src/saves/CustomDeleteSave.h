#pragma once
// The story command that deletes the game slot "1", on the device and in the cloud:
//
//   @CustomDeleteSave
//
// Logs one line when there was a slot to delete, then uploads the package without the slot
// (CloudSync::DeleteSave), so whatever upload came before (an ending's achievement uploads the whole
// folder) cannot bring the slot back at the next start. Nothing happens without a slot. Completes
// at once; the upload's answers come later.

#include "platform/script/commands/Command.h"

namespace veyra {

class CustomDeleteSave final : public engine::Command {
public:
    [[nodiscard]] engine::Task<> ExecuteAsync(engine::CancellationToken token) override;
};

}  // namespace veyra
