#pragma once
// The screen-effect commands. Each starts one effect on CustomEffectUI in the same frame and holds
// the script for a time of its own, however the effect's animation goes (a later effect that cuts
// it short does not shorten the wait):
//
//   @flashInOut inTime:0.5 outTime:0.5               a white flash up and back down; holds inTime + outTime
//   @flashOnce startValue:0 endValue:1 duration:0.5  one ramp of the flash, left where it ends; holds duration
//   @rgbShiftIn value:20 inTime:0.5                  splits the red and blue channels and leaves them split;
//                                                    holds inTime
//   @rgbShiftInOut value:20 inTime:0.5 outTime:0.5   splits the channels and brings them back together;
//                                                    holds outTime + inTime
//   @rgbShiftOut outTime:0.5                         brings a split back together and hides the shift image;
//                                                    holds outTime
//   @customExposure startValue:0 endValue:1 duration:0.5  ramps the camera's bloom glow; holds duration
//
// Every parameter is optional and counts as 0 when left out. The commands differ only in their
// parameters, the panel operation and the hold, so one class plays them all from a table
// (EffectCommand.cpp); each alias keeps its own parameters, so a parameter of another effect is an
// error on its line.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/script/commands/Command.h"

namespace engine {
class CommandRegistry;
}

namespace veyra {

class CustomEffectUI;

class EffectCommand final : public engine::Command {
public:
    struct Spec;  // one effect: its alias, parameters, panel operation and hold

    explicit EffectCommand(const Spec& spec);

    // The hold the last run started, in whole milliseconds.
    int waitMilliseconds = 0;

    // Stopping the script does not stop the effect or its hold.
    [[nodiscard]] engine::Task<> ExecuteAsync(engine::CancellationToken token) override;

    // A parameter's value (0 when the line left it out); the name must be one of this effect's.
    [[nodiscard]] float Decimal(std::string_view name) const;
    [[nodiscard]] int Integer(std::string_view name) const;

private:
    [[nodiscard]] const engine::CommandParameter& Parameter(std::string_view name) const;

    const Spec& spec_;
    std::vector<std::unique_ptr<engine::CommandParameter>> own_;
};

// The six aliases, each an EffectCommand of its row.
void RegisterEffectCommands(engine::CommandRegistry& registry);

}  // namespace veyra
