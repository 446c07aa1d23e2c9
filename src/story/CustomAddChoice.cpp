/*
 * Adds one choice to a handler panel and, on request, locks its button. ExecuteAsync prepares the
 * handler, fills a ChoiceState from the parameters, hands it over and checks that a button came of
 * it before telling the player. What a pick will run is generated beforehand as script text by
 * OnSelectScript and stored in the state. Lint and ReferencedResources inspect the same parameters
 * without running the command.
 */
#include "story/CustomAddChoice.h"

#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/script/Expression.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/choices/ChoiceHandlerButton.h"
#include "platform/script/choices/ChoiceHandlerManager.h"
#include "platform/script/choices/ChoiceHandlerPanel.h"
#include "platform/script/localization/TextManager.h"
#include "platform/script/player/ScriptPlayer.h"
#include "platform/ui/Button.h"
#include "story/ShowChoiceHandler.h"

namespace veyra {

namespace {

// The result is a view into the caller's text, so that text must outlive it; callers here copy it
// into a string at once.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// An expression with blanks must stay one value when the generated line is read back.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Quotes and backslashes get a backslash in front, so they cannot end the value early:
        // a="b c" becomes "a=\"b c\"".
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string JumpText(const engine::NamedString& target) {
    // An empty name with the value Door gives ".Door"; a name without a value stands alone, with
    // no dot.
    return target.name + (target.value ? "." + *target.value : std::string());
}

}  // namespace

engine::ChoiceHandlerManager* CustomAddChoice::HandlerManager() { return ShowChoiceHandler::HandlerManager(); }

// The assignment comes first so that it is done before a jump leaves the current place. With set
// x=1 and goto .Road the result is two lines, @SetCustomVariable "x=1" and @Goto .Road. A goto
// wins over a gosub when both are given, and with no parameter set the result is empty.
std::string CustomAddChoice::OnSelectScript() const {
    std::string script;
    if (SetExpression.HasValue()) script += "@SetCustomVariable " + Quoted(*SetExpression) + "\n";
    if (GotoPath.HasValue())
        script += "@Goto " + JumpText(*GotoPath) + "\n";
    else if (GosubPath.HasValue())
        script += "@Gosub " + JumpText(*GosubPath) + "\n";
    if (OnSelected.HasValue())
        for (const auto& item : *OnSelected) script += std::string(Trim(item)) + "\n";
    return std::string(Trim(script));
}

engine::Task<> CustomAddChoice::ExecuteAsync(engine::CancellationToken token) {
    engine::ChoiceHandlerPanel& handler = PrepareChoiceHandler(HandlerId, *ShowHandler, Duration, token);

    engine::ChoiceState choice;
    choice.id = engine::ChoiceState::NewId();
    // The source text stands in as the summary when there is no text service to look up a
    // localized one.
    choice.summary = ChoiceSummary->sourceText;
    if (auto* texts = engine::ScriptEngine::GetService<engine::TextManager>())
        choice.summary =
            texts->GetScriptText(ChoiceSummary->scriptName, ChoiceSummary->textId, ChoiceSummary->sourceText);
    choice.buttonPath = *ButtonPath;
    if (ButtonPosition.HasValue()) {
        const auto& xy = *ButtonPosition;
        // Missing numbers count as 0: 50 alone gives (50, 0), and an empty list gives (0, 0).
        choice.buttonPosition = engine::Vec2{xy.empty() ? 0.0f : xy[0], xy.size() < 2 ? 0.0f : xy[1]};
    }
    choice.onSelectScript = OnSelectScript();
    choice.autoPlay = *AutoPlay && !GotoPath.HasValue() && !GosubPath.HasValue();

    // Straight to the handler: the service's own add would show a handler the script keeps hidden.
    handler.AddChoiceButton(choice);
    // AddChoiceButton returns nothing and may give up early, so the button is looked up by id.
    // Failing here also keeps the player from being told of a choice nobody can pick.
    if (!handler.FindButton(choice.id))
        throw std::runtime_error("the choice \"" + choice.summary + "\" got no button on the handler '" +
                                 handler.handlerId + "'");
    if (auto* player = engine::ScriptEngine::GetService<engine::ScriptPlayer>())
        player->NoteChoiceAdded(*this, handler.handlerId);

    if (Lock.HasValue() && *Lock) {
        // The handler the choice went to, which is where its button is.
        engine::ChoiceHandlerButton* button = handler.FindButton(choice.id);
        if (!button) {
            engine::Log::Warning("Choice left unlocked: " + choice.summary + " (no button with its id on '" +
                                 handler.handlerId + "')");
            co_return;
        }
        button->button().interactable = false;
        // Switching the object off and on comes after interactable is cleared, so whatever runs on
        // enabling already sees the locked state.
        button->gameObject().SetActive(false);
        button->gameObject().SetActive(true);
        engine::Log::Info("Choice locked: " + choice.summary);
    }
    co_return;
}

std::vector<engine::ResourceReference> CustomAddChoice::ReferencedResources() const {
    if (!ButtonPath.HasValue()) return {};
    return {{"scenes", {".json"}, *ButtonPath}};
}

std::vector<std::string> CustomAddChoice::Lint() const {
    std::vector<std::string> problems;
    // The assignments are only parsed here, not run, so a bad expression is reported before a
    // player ever picks the choice.
    if (SetExpression.HasValue())
        if (const auto error = engine::Expression::CheckAssignments(*SetExpression))
            problems.push_back("set: the assignments '" + *SetExpression + "' do not parse: " + error->message);
    // Fewer than two numbers pass, because ExecuteAsync fills the rest with 0.
    if (ButtonPosition.HasValue() && ButtonPosition->size() > 2) problems.push_back("pos takes two numbers, X,Y");
    return problems;
}

}  // namespace veyra
