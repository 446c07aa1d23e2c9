#pragma once
// Where the script player sends printed lines and choices. The player talks to these two small
// interfaces rather than to the printer and choice services directly, so a test (or a tool that
// plays scripts without UI) can stand in its own. When none is given, the player uses the engine's
// text printer and choice handler services; without those, a printed line is only logged and a
// choice command fails with a command error.

#include <functional>
#include <string>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/script/PrintedMessage.h"
#include "platform/script/choices/ChoiceState.h"
#include "platform/ui/Event.h"

namespace engine {

class PrintBackend {
public:
    virtual ~PrintBackend() = default;
    PrintBackend(const PrintBackend&) = delete;
    PrintBackend& operator=(const PrintBackend&) = delete;

    // Shows the message and completes once it is fully revealed (or the token ends it).
    [[nodiscard]] virtual Task<> PrintAsync(PrintedMessage message, CancellationToken token) = 0;
    // Finishes the reveal in progress at once.
    virtual void RevealAll() = 0;
    // Seconds auto-play lets a fully shown message stay before it goes on (the player's own minimum
    // is applied on top).
    [[nodiscard]] virtual float AutoPlayDelay(const PrintedMessage& message) const = 0;

protected:
    PrintBackend() = default;
};

class ChoiceBackend {
public:
    using SelectionListener = std::function<void(const ChoiceState&)>;

    virtual ~ChoiceBackend() = default;
    ChoiceBackend(const ChoiceBackend&) = delete;
    ChoiceBackend& operator=(const ChoiceBackend&) = delete;

    [[nodiscard]] virtual std::string DefaultHandlerId() const = 0;
    // "" when the choice was added; otherwise why not (no such handler …).
    [[nodiscard]] virtual std::string AddChoice(const std::string& handlerId, ChoiceState choice) = 0;
    virtual void ClearChoices(const std::string& handlerId) = 0;
    // The player listens for picks here; the listener runs when the player picks a choice.
    virtual ListenerHandle AddSelectionListener(SelectionListener listener) = 0;
    virtual void RemoveSelectionListener(ListenerHandle handle) = 0;

protected:
    ChoiceBackend() = default;
};

}  // namespace engine
