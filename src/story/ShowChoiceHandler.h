#pragma once
// "showChoices": brings a choice handler on screen (when it is hidden and `show` is true) without
// adding, removing or changing a choice.
//
//   @showChoices handler:Vanishing time:0.5

#include "platform/script/commands/Command.h"

namespace engine {
class ChoiceHandlerManager;
class ChoiceHandlerPanel;
}  // namespace engine

namespace veyra {

class ShowChoiceHandler final : public engine::Command {
public:
    engine::StringParameter HandlerId{this, "handler"};
    engine::BooleanParameter ShowHandler{this, "show", false, true};
    engine::DecimalParameter Duration{this, "time", false, 0.35f};

    [[nodiscard]] static engine::ChoiceHandlerManager* HandlerManager();

    [[nodiscard]] engine::Task<> ExecuteAsync(engine::CancellationToken token) override;
};

// Steps both choice commands share: the handler by id (the default one when none is given), shown
// without waiting when it is hidden and `show` holds. Throws when there is no such handler.
engine::ChoiceHandlerPanel& PrepareChoiceHandler(const engine::StringParameter& handlerId, bool show,
                                                 const engine::DecimalParameter& duration,
                                                 const engine::CancellationToken& token);

}  // namespace veyra
