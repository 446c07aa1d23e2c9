#pragma once
// The desktop store's achievement component: a process-wide instance (registered on creation) with
// nothing to report, since the desktop build has no store integration. No hooks of its own.

#include "platform/core/Singleton.h"

namespace veyra {

class SteamStatsAndAchievements : public SingletonBehaviour<SteamStatsAndAchievements> {};

}  // namespace veyra
