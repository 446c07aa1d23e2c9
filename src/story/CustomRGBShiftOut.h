#pragma once
// "rgbShiftOut": brings a split back together and hides the shift image.
//
//   @rgbShiftOut outTime:0.5
//
// Every parameter is optional and counts as 0 when left out. The effect starts on CustomEffectUI in
// the same frame, and the script is held for outTime seconds, however the effect's
// animation goes (a later effect that cuts it short does not shorten the wait).

#include "platform/script/commands/Command.h"

namespace veyra {

class CustomRGBShiftOut final : public engine::Command {
public:
    engine::DecimalParameter outTime{this, "outTime"};

    // The hold the last run started, in whole milliseconds.
    int waitMilliseconds = 0;

    [[nodiscard]] engine::Task<> ExecuteAsync(engine::CancellationToken token) override;

private:
    [[nodiscard]] engine::Task<> RGBShiftOut();
};

}  // namespace veyra
