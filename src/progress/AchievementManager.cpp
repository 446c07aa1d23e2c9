/*
 * Funnels both public ways to unlock into one private overload, which sets the named variable to
 * "True" if it exists and isn't set yet. The number overload ends there and leaves saving to its
 * caller, while the enum overload goes on to a global save in a task nobody awaits. That private
 * overload logs a refusal and returns normally, so the save is attempted even when nothing was
 * unlocked.
 */
#include "progress/AchievementManager.h"

#include <stdexcept>

#include "notices/NoticeService.h"
#include "platform/core/Log.h"
#include "platform/script/CustomVariableManager.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/state/StateManager.h"

namespace veyra {

using engine::Log;

namespace {
constexpr std::string_view kPrefix = "G_Achievement_";
}

std::string AchievementName(Achievement achievement) {
    return std::string(kPrefix) + std::to_string(static_cast<std::int32_t>(achievement) + 1);
}

std::optional<Achievement> ParseAchievement(std::string_view name) {
    // Compares whole names instead of reading digits, so "G_Achievement_07" and "G_Achievement_32"
    // both give null.
    for (int value = 0; value < kAchievementValues; ++value) {
        const auto achievement = static_cast<Achievement>(value);
        if (AchievementName(achievement) == name) return achievement;
    }
    return std::nullopt;
}

void AchievementManager::UnlockAchievement(Achievement achievement) { UnlockAndSaveAsync(achievement).Forget(); }

void AchievementManager::UnlockAchievement(int ID) {
    // ID 10 gives "G_Achievement_10", which goes on; ID 0 gives "G_Achievement_0", which no value
    // has.
    const std::string key = std::string(kPrefix) + std::to_string(ID);
    if (!ParseAchievement(key)) return;
    UnlockAchievement(key);
}

void AchievementManager::UnlockAchievement(const std::string& key) {
    auto* variables = engine::ScriptEngine::GetService<engine::CustomVariableManager>();
    if (!variables) {
        Log::Error("Achievements: the variable store is not running; " + key + " stays locked");
        return;
    }
    if (!variables->VariableExists(key)) {
        Log::Info("不存在对应ID的成就,ID：" + key);
        return;
    }
    if (variables->GetVariableValue(key) == "True") {
        Log::Info("已解锁过此成就：" + key);
        return;
    }
    variables->SetVariableValue(key, "True");
    Log::Info("解锁成就：" + key);
}

engine::Task<> AchievementManager::UnlockAndSaveAsync(Achievement achievement) {
    // Has to come before the save is started, so that the saved state holds the new value.
    UnlockAchievement(AchievementName(achievement));
    auto* state = engine::ScriptEngine::GetService<engine::StateManager>();
    if (!state) throw std::runtime_error("the state service is not running; the unlock stays unsaved");
    // Named: GCC 12 destroys a temporary awaited under an unbraced if twice.
    auto save = NoticeService::TellIfNotSaved(state->SaveGlobalStateAsync(), NoticeService::kProgressNotSaved);
    if (!co_await save) throw std::runtime_error("the global state could not be saved");
}

}  // namespace veyra
