#pragma once
// "flashInOut": a white flash up and back down.
//
//   @flashInOut inTime:0.5 outTime:0.5
//
// Every parameter is optional and counts as 0 when left out. The effect starts on CustomEffectUI in
// the same frame, and the script is held for inTime + outTime seconds, however the effect's
// animation goes (a later effect that cuts it short does not shorten the wait).

#include "platform/script/commands/Command.h"

namespace veyra {

class CustomFlashInOut final : public engine::Command {
public:
    engine::DecimalParameter inTime{this, "inTime"};
    engine::DecimalParameter outTime{this, "outTime"};

    // The hold the last run started, in whole milliseconds.
    int waitMilliseconds = 0;

    [[nodiscard]] engine::Task<> ExecuteAsync(engine::CancellationToken token) override;

private:
    [[nodiscard]] engine::Task<> FlashOnce();
};

}  // namespace veyra
