#pragma once
// "CustomChoice": the engine's add-choice, plus a choice shown locked (visible, impossible to pick).
//
//   @CustomChoice "Open the sealed door" lock:true goto:.Door
//   @CustomChoice "Walk on" goto:.Road handler:Vanishing button:Panels/ChoiceButton pos:0,-120
//
// Picking runs, one line each: "@SetCustomVariable <set>", then "@Goto <goto>" (or, without a goto,
// "@Gosub <gosub>"), then each `do` line trimmed. Auto-play is `play` and no jump. The lock lives in
// the button alone, so a rebuilt handler (a loaded game) shows the choice unlocked. A locked choice
// whose button cannot be found stays unlocked rather than failing the story. Logged:
// "Choice locked: <summary>" / "Choice left unlocked: <summary> (…)".

#include <string>

#include "platform/script/commands/Command.h"
#include "platform/script/player/ResourceCommand.h"

namespace engine {
class ChoiceHandlerManager;
}

namespace veyra {

class CustomAddChoice final : public engine::Command, public engine::IResourceCommand {
public:
    engine::LocalizableTextParameter ChoiceSummary{this, "", engine::Required};
    engine::BooleanParameter Lock{this, "lock"};
    engine::StringParameter ButtonPath{this, "button"};
    engine::DecimalListParameter ButtonPosition{this, "pos"};
    engine::StringParameter HandlerId{this, "handler"};
    engine::NamedStringParameter GotoPath{this, "goto"};
    engine::NamedStringParameter GosubPath{this, "gosub"};
    engine::StringParameter SetExpression{this, "set"};
    engine::StringListParameter OnSelected{this, "do"};
    engine::BooleanParameter AutoPlay{this, "play", false, true};
    engine::BooleanParameter ShowHandler{this, "show", false, true};
    engine::DecimalParameter Duration{this, "time", false, 0.35f};

    [[nodiscard]] static engine::ChoiceHandlerManager* HandlerManager();
    // What picking the choice runs.
    [[nodiscard]] std::string OnSelectScript() const;

    [[nodiscard]] engine::Task<> ExecuteAsync(engine::CancellationToken token) override;
    [[nodiscard]] std::vector<std::string> Lint() const override;
    // The button template, so the linter finds a missing one.
    [[nodiscard]] std::vector<engine::ResourceReference> ReferencedResources() const override;
};

}  // namespace veyra
