/*
 * Builds the names and reads the variables behind the achievement table. Indexes start at 0 but
 * numbers at 1, so index 4 and number 5 mean the same achievement.
 */
#include "progress/AchievementTable.h"

#include "platform/script/CustomVariableManager.h"

namespace veyra {

std::string AchievementValueName(int index) { return "ACHIEVEMENT_" + std::to_string(index + 1); }

std::string PolledVariableName(int number) {
    if (number < 2 || number > kAchievementCount) return {};
    return "G_Achievement_" + std::to_string(number);
}

bool PolledVariableIsSet(const engine::CustomVariableManager& store, int number) {
    const std::string name = PolledVariableName(number);
    // Numbers without a variable, such as 1 or 32, count as not set, and the store is not asked.
    if (name.empty()) return false;
    return store.GetVariableValue(name) == "True";
}

}  // namespace veyra
