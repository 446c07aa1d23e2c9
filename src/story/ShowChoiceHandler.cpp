/*
 * Finds a choice handler and starts showing it without holding up the script. The command itself
 * only calls PrepareChoiceHandler and drops the returned handler; the function is free-standing so
 * that another command can go on working with that handler.
 */
#include "story/ShowChoiceHandler.h"

#include <stdexcept>

#include "platform/script/ScriptEngine.h"
#include "platform/script/choices/ChoiceHandlerManager.h"
#include "platform/script/choices/ChoiceHandlerPanel.h"

namespace veyra {

engine::ChoiceHandlerManager* ShowChoiceHandler::HandlerManager() {
    return engine::ScriptEngine::GetService<engine::ChoiceHandlerManager>();
}

engine::ChoiceHandlerPanel& PrepareChoiceHandler(const engine::StringParameter& handlerId, bool show,
                                                 const engine::DecimalParameter& duration,
                                                 const engine::CancellationToken& token) {
    auto* manager = ShowChoiceHandler::HandlerManager();
    if (!manager) throw std::runtime_error("the engine has no choice handler service");
    const std::string id = handlerId.HasValue() ? *handlerId : manager->DefaultHandlerId();
    engine::ChoiceHandlerPanel* handler = manager->GetHandler(id);
    if (!handler) throw std::runtime_error("there is no choice handler '" + id + "'");
    // Checked before the handler is touched, so a cancelled command starts no fade.
    token.ThrowIfCancellationRequested();
    // A handler already on screen is left alone, and show set to false does not hide it.
    if (!handler->Visible() && show) {
        const std::optional<float> time = duration.HasValue() ? std::optional<float>(*duration) : std::nullopt;
        // Not awaited: the command completes while the fade may still be running, with the token
        // passed on to it.
        handler->ChangeVisibilityAsync(true, time, token).Forget();
    }
    return *handler;
}

engine::Task<> ShowChoiceHandler::ExecuteAsync(engine::CancellationToken token) {
    (void)PrepareChoiceHandler(HandlerId, *ShowHandler, Duration, token);
    co_return;
}

}  // namespace veyra
