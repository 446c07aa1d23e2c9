/*
 * Tells the diary export whether a desktop store applies and where the game is installed, with an
 * installed source overriding both answers.
 */
#include "progress/SteamHelper.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "progress/SteamManager.h"

namespace veyra {

std::optional<std::string> SteamHelper::GetGameInstallPath() {
    if (const InstallPathSource& answer = source()) return answer();
    if (SteamManager::Initialized()) {
        engine::World* world = engine::World::Current();
        if (!world) return std::nullopt;
        return world->application().installPath();
    }
    engine::Log::Error("Steam is not initialized.");
    return std::string();
}

bool SteamHelper::StoreOnThisPlatform() {
    if (source()) return true;
    engine::World* world = engine::World::Current();
    // Without a world the platform cannot be read, so the store is assumed to apply.
    if (!world) return true;
    const auto platform = world->application().platform();
    return platform != engine::RuntimePlatform::Android && platform != engine::RuntimePlatform::IPhonePlayer;
}

// The qualified name is needed because the parameter hides the source() function.
void SteamHelper::SetInstallPathSource(InstallPathSource source) { SteamHelper::source() = std::move(source); }

}  // namespace veyra
