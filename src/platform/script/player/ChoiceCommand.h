#pragma once
// The engine's own add-choice command: puts a button on a choice handler that, when picked, runs a
// small generated script (the `set` assignments, then the jump, then the `do` lines).
//
//   @choice "Wait with her" goto:.Wait set:"waited = true" handler:ButtonList
//   @choice "Look around" do:"@sfx Sfx/Click","Kai: Nothing here." play:true
//
// Parameters: the summary (nameless, translatable), goto / gosub (Script.Label; with both only
// the goto is used), set (assignments), do (lines of script), handler (default: the choice
// service's default handler), button (a button template), pos (X,Y), play (resume the story after
// the pick when there is no jump; default true).

#include "platform/script/commands/Command.h"

namespace engine {

struct ChoiceState;

class ChoiceCommand final : public Command {
public:
    LocalizableTextParameter summary{this, "", Required};
    NamedStringParameter gotoPath{this, "goto"};
    NamedStringParameter gosubPath{this, "gosub"};
    StringParameter setExpression{this, "set"};
    StringListParameter onSelected{this, "do"};
    StringParameter handler{this, "handler"};
    StringParameter button{this, "button"};
    DecimalListParameter position{this, "pos"};
    BooleanParameter autoPlay{this, "play", false, true};

    // The choice as it would be added, with the summary already in the selected locale.
    [[nodiscard]] ChoiceState MakeChoice(std::string summaryText) const;
    // What picking it runs.
    [[nodiscard]] std::string OnSelectScript() const;

    [[nodiscard]] Task<> ExecuteAsync(CancellationToken token) override;
    [[nodiscard]] std::vector<std::string> Lint() const override;
};

}  // namespace engine
