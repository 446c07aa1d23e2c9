/*
 * Turns a choice line into a button that carries a small script. Execution picks the handler,
 * looks up the summary in the current locale, builds the choice from the parameters and hands it
 * to the player's choice backend. It then tells the player which handler took it, so a saved game
 * can bring the choices back. Nothing here waits for the pick: the generated script is run by the
 * player when it comes.
 */
#include "platform/script/player/ChoiceCommand.h"

#include "platform/core/Text.h"
#include "platform/script/Expression.h"
#include "platform/script/choices/ChoiceState.h"
#include "platform/script/localization/TextManager.h"
#include "platform/script/player/CommandSupport.h"
#include "platform/script/player/ScriptPlayer.h"

namespace engine {

using commands::RequireService;

namespace {

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// Name "Intro" with value "Start" gives "Intro.Start"; an empty name with value "Wait" gives
// ".Wait", which the player resolves against the script being played.
std::string JumpText(const NamedString& target) {
    return target.name + (target.value ? "." + *target.value : std::string());
}

}  // namespace

std::string ChoiceCommand::OnSelectScript() const {
    std::string script;
    if (setExpression.HasValue()) script += "@SetCustomVariable " + QuotedText(*setExpression) + "\n";
    if (gotoPath.HasValue())
        script += "@Goto " + JumpText(*gotoPath) + "\n";
    else if (gosubPath.HasValue())
        script += "@Gosub " + JumpText(*gosubPath) + "\n";
    if (onSelected.HasValue())
        for (const auto& item : *onSelected) script += std::string(TrimBlanks(item)) + "\n";
    // Removes the last line's newline; with no set, jump or do lines the result is empty.
    return std::string(TrimBlanks(script));
}

ChoiceState ChoiceCommand::MakeChoice(std::string summaryText) const {
    ChoiceState choice;
    choice.id = ChoiceState::NewId();
    choice.summary = std::move(summaryText);
    choice.buttonPath = *button;
    if (position.HasValue()) {
        const auto& xy = *position;
        // A coordinate that was not given counts as 0, so a lone 0.3 gives (0.3, 0).
        choice.buttonPosition = Vec2{xy.empty() ? 0.0f : xy[0], xy.size() < 2 ? 0.0f : xy[1]};
    }
    choice.onSelectScript = OnSelectScript();
    // A jump starts playback at its own target, so play:true only counts when there is neither
    // goto nor gosub.
    choice.autoPlay = *autoPlay && !gotoPath.HasValue() && !gosubPath.HasValue();
    return choice;
}

Task<> ChoiceCommand::ExecuteAsync(CancellationToken) {
    auto& player = RequireService<ScriptPlayer>();
    ChoiceBackend* choices = player.Choices();
    if (!choices) throw std::runtime_error("the engine has no choice handler service");
    const std::string handlerId = handler.HasValue() ? *handler : choices->DefaultHandlerId();
    std::string text = summary->sourceText;
    if (auto* texts = ScriptEngine::GetService<TextManager>())
        text = texts->GetScriptText(summary->scriptName, summary->textId, summary->sourceText);
    // A refusal becomes a command error before the player notes anything, so only choices that
    // were really added are remembered.
    if (std::string problem = choices->AddChoice(handlerId, MakeChoice(std::move(text))); !problem.empty())
        throw std::runtime_error(problem);
    player.NoteChoiceAdded(*this, handlerId);
    co_return;
}

std::vector<std::string> ChoiceCommand::Lint() const {
    std::vector<std::string> problems;
    if (setExpression.HasValue())
        if (const auto error = Expression::CheckAssignments(*setExpression))
            problems.push_back("set: the assignments '" + *setExpression + "' do not parse: " + error->message);
    if (position.HasValue() && position->size() > 2) problems.push_back("pos takes two numbers, X,Y");
    return problems;
}

}  // namespace engine
