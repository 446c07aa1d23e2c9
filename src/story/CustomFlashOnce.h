#pragma once
// "flashOnce": one ramp of the white flash, left where it ends.
//
//   @flashOnce startValue:0.5 endValue:0.5 duration:0.5
//
// Every parameter is optional and counts as 0 when left out. The effect starts on CustomEffectUI in
// the same frame, and the script is held for duration seconds, however the effect's
// animation goes (a later effect that cuts it short does not shorten the wait).

#include "platform/script/commands/Command.h"

namespace veyra {

class CustomFlashOnce final : public engine::Command {
public:
    engine::DecimalParameter startValue{this, "startValue"};
    engine::DecimalParameter endValue{this, "endValue"};
    engine::DecimalParameter duration{this, "duration"};

    // The hold the last run started, in whole milliseconds.
    int waitMilliseconds = 0;

    [[nodiscard]] engine::Task<> ExecuteAsync(engine::CancellationToken token) override;

private:
    [[nodiscard]] engine::Task<> FlashOnce();
};

}  // namespace veyra
