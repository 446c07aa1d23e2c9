#pragma once
// "customSubtitle": a subtitle roll without a movie. The panel fades in, "FakeED" plays the fake
// credits to their end (or until skipped), and the panel fades out. Any other name of the
// enumeration only fades the panel in and out; a name that is not one (other letter case
// included) does nothing.
//
//   @customSubtitle subtitle:FakeED inTime:0.5 outTime:0.5

#include "platform/script/commands/Command.h"

namespace veyra {

class CustomSubtitle final : public engine::Command {
public:
    engine::StringParameter subtitle{this, "subtitle", engine::Required};
    engine::DecimalParameter inTime{this, "inTime"};
    engine::DecimalParameter outTime{this, "outTime"};

    [[nodiscard]] engine::Task<> ExecuteAsync(engine::CancellationToken token) override;
    [[nodiscard]] std::vector<std::string> Lint() const override;
};

}  // namespace veyra
