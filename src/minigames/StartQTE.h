#pragma once
// The script command that plays the timed tap game and waits for it to end:
//
//   @startQTE MaxCount:20 ShowTime:0.5 RemainingTime:1 MissingTime:0.5 Interval:0.8,1.5 Scale:0.8,1.2
//
// Interval: shortest and longest pause between two targets (seconds); Scale: smallest and largest
// target size. The final score reaches the script as "QTEScore". The values are checked before the
// panel shows, by the linter as well as at run time: counts and times must be 0 or more, the lists
// two values each, smallest first, and sizes above 0. The game is not cancelled with the line; the
// command ends when the game does.

#include <string>
#include <vector>

#include "platform/script/commands/Command.h"

namespace veyra {

class StartQTE final : public engine::Command {
public:
    engine::IntegerParameter MaxCount{this, "MaxCount", engine::Required};
    engine::DecimalParameter ShowTime{this, "ShowTime", engine::Required};
    engine::DecimalParameter RemainingTime{this, "RemainingTime", engine::Required};
    engine::DecimalParameter MissingTime{this, "MissingTime", engine::Required};
    engine::DecimalListParameter Interval{this, "Interval", engine::Required};
    engine::DecimalListParameter Scale{this, "Scale", engine::Required};

    [[nodiscard]] engine::Task<> ExecuteAsync(engine::CancellationToken token) override;
    [[nodiscard]] std::vector<std::string> Lint() const override;
};

}  // namespace veyra
