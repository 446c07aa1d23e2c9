/*
 * Ties the component names used in scene files to their C++ types.
 */
#include "progress/AchievementComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "progress/AndroidAchievement.h"
#include "progress/GameCenterIOSAchievement.h"
#include "progress/SteamScript.h"
#include "progress/SteamStatsAndAchievements.h"

namespace veyra {

void RegisterAchievementComponents(engine::ComponentRegistry& registry) {
    // The string is what scenes refer to, so it has to stay the same even if the class is renamed.
    registry.Register<AndroidAchievement>("AndroidAchievement");
    registry.Register<GameCenterIOSAchievement>("GameCenterIOSAchievement");
    registry.Register<SteamScript>("SteamScript");
    registry.Register<SteamStatsAndAchievements>("SteamStatsAndAchievements");
}

}  // namespace veyra
