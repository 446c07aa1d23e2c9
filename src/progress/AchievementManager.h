#pragma once
// The one way achievements are unlocked. An unlock only sets the global script variable named after
// the achievement to "True"; the platform back-ends watch those variables and report new ones on
// their own schedule, so an unlock survives a missing or signed-out game service. The variables must
// be declared in game.json: an undeclared one is refused, never created. Static; main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/async/Task.h"

namespace veyra {

// G_Achievement_<n> has the value n - 1; the names are what is stored and compared.
enum class Achievement : std::int32_t {
    G_Achievement_1 = 0,
    G_Achievement_2,
    G_Achievement_3,
    G_Achievement_4,
    G_Achievement_5,
    G_Achievement_6,
    G_Achievement_7,
    G_Achievement_8,
    G_Achievement_9,
    G_Achievement_10,
    G_Achievement_11,
    G_Achievement_12,
    G_Achievement_13,
    G_Achievement_14,
    G_Achievement_15,
    G_Achievement_16,
    G_Achievement_17,
    G_Achievement_18,
    G_Achievement_19,
    G_Achievement_20,
    G_Achievement_21,
    G_Achievement_22,
    G_Achievement_23,
    G_Achievement_24,
    G_Achievement_25,
    G_Achievement_26,
    G_Achievement_27,
    G_Achievement_28,
    G_Achievement_29,
    G_Achievement_30,
    G_Achievement_31,
};

inline constexpr int kAchievementValues = 31;

// "G_Achievement_<value + 1>".
[[nodiscard]] std::string AchievementName(Achievement achievement);
// Exact and case-sensitive.
[[nodiscard]] std::optional<Achievement> ParseAchievement(std::string_view name);

class AchievementManager {
public:
    AchievementManager() = delete;

    // Records the unlock and starts a global save; the caller does not wait, and a failing save is
    // reported as an unobserved task failure.
    static void UnlockAchievement(Achievement achievement);
    // Achievement number 1 to 31; any other number is ignored without a word. Saves nothing.
    static void UnlockAchievement(int ID);

private:
    static void UnlockAchievement(const std::string& key);
    [[nodiscard]] static engine::Task<> UnlockAndSaveAsync(Achievement achievement);
};

}  // namespace veyra
