/*
 * Connects the script player's print and choice interfaces to the engine's text printer and choice
 * handler services. Neither class keeps state of its own: each call asks ScriptEngine for the
 * service, forwards to it, and does without it when the lookup gives null. In that case printing
 * logs an error, adding a choice returns a reason, and the other calls return a default or do
 * nothing. The two factory functions at the end are the way in, since the classes are local to
 * this source file.
 */
#include "platform/script/player/ServiceBackends.h"

#include "platform/core/Log.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/choices/ChoiceHandlerManager.h"
#include "platform/script/printers/TextPrinterManager.h"

namespace engine {

namespace {

class ServicePrintBackend final : public PrintBackend {
public:
    Task<> PrintAsync(PrintedMessage message, CancellationToken token) override {
        auto* printers = ScriptEngine::GetService<TextPrinterManager>();
        if (!printers) {
            Log::Error("Cannot print '" + message.text + "': the engine has no text printer service");
            co_return;
        }
        co_await printers->PrintAsync(std::move(message), token);
    }
    void RevealAll() override {
        if (auto* printers = ScriptEngine::GetService<TextPrinterManager>()) printers->RevealAll();
    }
    float AutoPlayDelay(const PrintedMessage& message) const override {
        auto* printers = ScriptEngine::GetService<TextPrinterManager>();
        return printers ? printers->AutoWaitDelay(message.text) : 0.0f;
    }
};

// The player lives and dies with the engine's other services, so the choice service it listens to is
// the one it finds here for its whole life.
class ServiceChoiceBackend final : public ChoiceBackend {
public:
    std::string DefaultHandlerId() const override {
        auto* choices = ScriptEngine::GetService<ChoiceHandlerManager>();
        return choices ? choices->DefaultHandlerId() : std::string(ChoiceHandlerManager::kDefaultHandlerId);
    }
    // The result is an error text, and an empty string means success. The handler is looked for
    // before the add, so a wrong id gets its own message instead of the general failure.
    std::string AddChoice(const std::string& handlerId, ChoiceState choice) override {
        auto* choices = ScriptEngine::GetService<ChoiceHandlerManager>();
        if (!choices) return "the engine has no choice handler service";
        if (!choices->GetHandler(handlerId)) return "there is no choice handler '" + handlerId + "'";
        return choices->AddChoice(handlerId, std::move(choice))
                   ? ""
                   : "the choice could not be added to '" + handlerId + "'";
    }
    void ClearChoices(const std::string& handlerId) override {
        if (auto* choices = ScriptEngine::GetService<ChoiceHandlerManager>()) choices->ClearChoices(handlerId);
    }
    // Without the service the caller gets a default ListenerHandle and the listener is dropped.
    ListenerHandle AddSelectionListener(SelectionListener listener) override {
        auto* choices = ScriptEngine::GetService<ChoiceHandlerManager>();
        return choices ? choices->onChoiceSelected.AddListener(std::move(listener)) : ListenerHandle{};
    }
    // The handle belongs to the onChoiceSelected event that issued it, so it must come from
    // AddSelectionListener on the same service.
    void RemoveSelectionListener(ListenerHandle handle) override {
        if (auto* choices = ScriptEngine::GetService<ChoiceHandlerManager>())
            choices->onChoiceSelected.RemoveListener(handle);
    }
};

}  // namespace

std::unique_ptr<PrintBackend> MakeServicePrintBackend() { return std::make_unique<ServicePrintBackend>(); }
std::unique_ptr<ChoiceBackend> MakeServiceChoiceBackend() { return std::make_unique<ServiceChoiceBackend>(); }

}  // namespace engine
