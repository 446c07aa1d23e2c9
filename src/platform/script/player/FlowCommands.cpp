/*
 * Carries out the flow commands by checking their parameters and passing the work to a service.
 * The jumps and the stop hand the player the command itself, because the player decides from the
 * issuer whether the request belongs to its main loop, to a choice's script or to neither.
 * Failures are thrown as exceptions, which the player logs before it goes on with the next line.
 */
#include "platform/script/player/FlowCommands.h"

#include <cmath>
#include <stdexcept>

#include "platform/async/FrameWait.h"
#include "platform/script/CustomVariableManager.h"
#include "platform/script/Expression.h"
#include "platform/script/localization/CharacterManager.h"
#include "platform/script/localization/TextManager.h"
#include "platform/script/player/CommandSupport.h"
#include "platform/script/player/ScriptPlayer.h"

namespace engine {

using commands::RequireService;

Task<> PrintCommand::ExecuteAsync(CancellationToken token) {
    auto& player = RequireService<ScriptPlayer>();
    PrintedMessage message;
    message.authorId = *author;
    if (auto* texts = ScriptEngine::GetService<TextManager>())
        message.text = texts->GetScriptText(text->scriptName, text->textId, text->sourceText);
    else
        message.text = text->sourceText;
    if (!message.authorId.empty()) {
        if (auto* characters = ScriptEngine::GetService<CharacterManager>())
            message.authorName = characters->GetDisplayName(message.authorId);
        else
            message.authorName = message.authorId;
    }
    // The message carries its place in the script along with the text.
    message.scriptName = scriptName();
    message.lineNumber = lineNumber();
    co_await player.PrintAsync(std::move(message), *waitForInput, token);
}

Task<> GotoCommand::ExecuteAsync(CancellationToken) {
    co_await RequireService<ScriptPlayer>().GotoAsync(*target, *this);
}

Task<> GosubCommand::ExecuteAsync(CancellationToken) {
    co_await RequireService<ScriptPlayer>().GosubAsync(*target, *this);
}

Task<> ReturnCommand::ExecuteAsync(CancellationToken) { co_await RequireService<ScriptPlayer>().ReturnAsync(*this); }

Task<> StopCommand::ExecuteAsync(CancellationToken) {
    RequireService<ScriptPlayer>().StopFrom(*this);
    co_return;
}

Task<> WaitCommand::ExecuteAsync(CancellationToken token) {
    // Checked ahead of skip mode, so a negative time is reported even while the story is being
    // skipped.
    if (*seconds < 0) throw std::runtime_error("cannot wait " + std::to_string(*seconds) + " seconds");
    if (const auto* player = ScriptEngine::GetService<ScriptPlayer>(); player && player->SkipActive()) co_return;
    if (*seconds == 0) co_return;
    // Seconds become whole milliseconds, rounded to the nearest: 1.5 waits 1500. Stopping playback
    // cancels the token and so ends the wait early.
    co_await Delay(static_cast<int>(std::lround(*seconds * 1000.0f)), DelayType::DeltaTime, token);
}

std::vector<std::string> WaitCommand::Lint() const {
    if (*seconds < 0) return {"cannot wait a negative time"};
    return {};
}

Task<> SetCustomVariableCommand::ExecuteAsync(CancellationToken) {
    auto& variables = RequireService<CustomVariableManager>();
    // A result here is an error, not a value; the expression is quoted in the message so the
    // writer can find it.
    if (const auto error = Expression::ExecuteAssignments(*expression, variables.store()))
        throw std::runtime_error("'" + *expression + "': " + error->message);
    co_return;
}

std::vector<std::string> SetCustomVariableCommand::Lint() const {
    // Only parses the list: the variable store is not needed and nothing is assigned.
    if (const auto error = Expression::CheckAssignments(*expression))
        return {"the assignments '" + *expression + "' do not parse: " + error->message};
    return {};
}

}  // namespace engine
