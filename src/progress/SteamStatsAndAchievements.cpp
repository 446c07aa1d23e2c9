#include "progress/SteamStatsAndAchievements.h"
