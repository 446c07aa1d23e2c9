/*
 * Shows and hides managed UI panels and unlocks items from script lines. The two panel commands
 * share one helper and differ only in the visibility they ask for; a missing service, an unknown
 * panel or a bad parameter is thrown as the command's error.
 */
#include "platform/script/player/InterfaceCommands.h"

#include "platform/script/player/CommandSupport.h"
#include "platform/script/state/StateManager.h"
#include "platform/script/ui/UIManager.h"
#include "platform/script/unlockables/UnlockableManager.h"

namespace engine {

using commands::RequireService;

namespace {

Task<> ChangePanel(const std::string& name, bool visible, const DecimalParameter& time, bool wait,
                   CancellationToken token) {
    auto& ui = RequireService<UIManager>();
    ManagedPanel* panel = ui.GetUI(name);
    if (!panel) throw std::runtime_error("no UI panel named '" + name + "' is registered with the UI service");
    if (time.HasValue() && *time < 0) throw std::runtime_error("time must not be negative");
    // A time that was not given is passed as nullopt, which keeps it apart from an explicit 0.
    auto change =
        panel->ChangeVisibilityAsync(visible, time.HasValue() ? std::optional<float>(*time) : std::nullopt, token);
    // Awaiting holds the story on this line until the change is done; otherwise the next line runs
    // while the panel is still changing.
    if (wait)
        co_await change;
    else
        change.Forget();
}

}  // namespace

Task<> ShowUICommand::ExecuteAsync(CancellationToken token) { co_await ChangePanel(*panel, true, time, *wait, token); }

Task<> HideUICommand::ExecuteAsync(CancellationToken token) { co_await ChangePanel(*panel, false, time, *wait, token); }

Task<> UnlockCommand::ExecuteAsync(CancellationToken) {
    auto& unlockables = RequireService<UnlockableManager>();
    if (item->empty()) throw std::runtime_error("an item id is needed");
    // Read before unlocking, since afterwards the answer could not tell a new unlock from a
    // repeated one. Repeats skip the save.
    const bool wasUnlocked = unlockables.ItemUnlocked(*item);
    unlockables.UnlockItem(*item);
    // Unlocks belong to the player, not the playthrough: write them now rather than at the next
    // global save, so quitting from the story does not lose them.
    if (!wasUnlocked)
        if (auto* state = ScriptEngine::GetService<StateManager>()) state->SaveGlobalStateAsync().Forget();
    co_return;
}

}  // namespace engine
