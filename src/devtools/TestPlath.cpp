/*
 * A click on loadBtn reaches OnLoadClicked, which raises reloading_ and launches Reload as a
 * detached task that lowers it once the engine's start has returned.
 */
#include "devtools/TestPlath.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/script/ScriptEngine.h"
#include "platform/ui/Button.h"

namespace veyra {

using engine::Log;
using engine::ScriptEngine;

void TestPlath::OnEnable() {
    if (loadBtn) clicked_ = loadBtn->onClick.AddListener([this] { OnLoadClicked(); });
}

void TestPlath::OnDisable() {
    if (loadBtn) loadBtn->onClick.RemoveListener(clicked_);
    clicked_ = {};
}

void TestPlath::OnLoadClicked() {
    if (reloading_) {
        Log::Info("TestPlath: a reload is already running; the click is ignored");
        return;
    }
    reloading_ = true;
    Reload().Forget(lifetime_.Token());
}

engine::Task<> TestPlath::Reload() {
    // The token is a local of the coroutine, so it can still be asked after the component, and
    // lifetime_ with it, is gone.
    const engine::CancellationToken alive = lifetime_.Token();
    Log::Info("TestPlath: reloading the script engine");
    engine::World& w = world();
    const std::string content = w.application().contentPath();
    ScriptEngine::Destroy();
    co_await ScriptEngine::InitializeAsync(w, content);
    // The harness may have gone with its scene while the engine came up.
    alive.ThrowIfCancellationRequested();
    // Both are cleared even when the engine did not come up, so another click can try again.
    isFlag = false;
    reloading_ = false;
    Log::Info(ScriptEngine::Initialized() ? "TestPlath: the script engine is up again"
                                          : "TestPlath: the script engine did not come up again (the log says why)");
}

}  // namespace veyra
