/*
 * Measures how long the primary pointer is held and drives the script player's skip mode from it.
 * UpdatePanel handles press and release before testing the duration, so a release frame never
 * switches skip on. The time and the flag live in the world's Hold, and OnDestroy resets both.
 */
#include "input/GlobalInput.h"

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/player/ScriptPlayer.h"
#include "progress/GameEndManager.h"

namespace veyra {

GlobalInput::Hold& GlobalInput::hold() { return engine::WorldContext::Current().Get<Hold>(); }

void GlobalInput::UpdatePanel() {
    ManagedPanel::UpdatePanel();
    const auto& input = world().input();
    auto* player = engine::ScriptEngine::GetService<engine::ScriptPlayer>();
    if (input.GetPointerDown()) isPressDown = true;
    if (input.GetPointerUp()) {
        isPressDown = false;
        if (IsPress()) {
            if (player) player->SetSkipEnabled(false);
            engine::Log::Info("Hold-to-skip: released, skip off");
        }
        IsPress() = false;
        pressTime() = 0;
    }
    if (!isPressDown) return;
    // Time is added after this test. With 0.25 s frames the fifth held frame sees exactly 1.0,
    // which is not enough, and the sixth sees 1.25.
    if (pressTime() > kHoldSeconds && GameEndManager::CheckPassAnyEnd()) {
        if (!IsPress()) engine::Log::Info("Hold-to-skip: held, skip on");
        if (player) player->SetSkipEnabled(true);
        IsPress() = true;
    }
    pressTime() += static_cast<float>(world().time().deltaTime());
}

void GlobalInput::OnDestroy() {
    // A hold cut short by the panel going away must not leave the flag up for the skip prompt.
    IsPress() = false;
    pressTime() = 0;
}

}  // namespace veyra
