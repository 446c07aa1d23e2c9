#pragma once
// "rgbShiftInOut": splits the channels and brings them back together.
//
//   @rgbShiftInOut value:20 inTime:0.5 outTime:0.5
//
// Every parameter is optional and counts as 0 when left out. The effect starts on CustomEffectUI in
// the same frame, and the script is held for outTime + inTime seconds, however the effect's
// animation goes (a later effect that cuts it short does not shorten the wait).

#include "platform/script/commands/Command.h"

namespace veyra {

class CustomRGBShiftInOut final : public engine::Command {
public:
    engine::IntegerParameter value{this, "value"};
    engine::DecimalParameter inTime{this, "inTime"};
    engine::DecimalParameter outTime{this, "outTime"};

    // The hold the last run started, in whole milliseconds.
    int waitMilliseconds = 0;

    [[nodiscard]] engine::Task<> ExecuteAsync(engine::CancellationToken token) override;

private:
    [[nodiscard]] engine::Task<> RGBShiftInOut();
};

}  // namespace veyra
