#pragma once
// "startPoint": shows the repeated-press panel and holds the script until its button has been
// pressed `Count` times.
//
//   @startPoint Text:"Call her name" Count:3 AddSize:0.5 reset:true
//
// AddSize grows the label by that many times 70 points per press; reset puts it back to 80 first.

#include "platform/script/commands/Command.h"

namespace veyra {

class StartPoint final : public engine::Command {
public:
    engine::StringParameter Text{this, "Text", engine::Required};
    engine::IntegerParameter Count{this, "Count", engine::Required};
    engine::DecimalParameter AddSize{this, "AddSize", engine::Required};
    engine::BooleanParameter reset{this, "reset"};

    [[nodiscard]] engine::Task<> ExecuteAsync(engine::CancellationToken token) override;
};

}  // namespace veyra
