/*
 * Each reset calls the narrower one first, so the engine is destroyed before the Java side, the
 * social platform and finally the service factories and command registrars are cleared.
 */
#include "platform/script/setup/ProcessState.h"

#include "platform/bridge/JavaBridge.h"
#include "platform/bridge/SocialPlatform.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/player/ScriptPlayer.h"

namespace engine::ProcessState {

void ResetEngine() { ScriptEngine::Destroy(); }

void ResetRun() {
    ResetEngine();
    JavaBridge::ClearJavaSide();
    SocialPlatform::Install(nullptr);
}

void ResetRegistrations() {
    ResetRun();
    ScriptEngine::SetServiceFactories({});
    ScriptEngine::ClearExtraServiceFactories();
    ScriptPlayer::ClearCommandRegistrars();
}

}  // namespace engine::ProcessState
