#include "progress/AndroidAchievement.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <nlohmann/json.hpp>

#include "platform/async/FrameWait.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/script/CustomVariableManager.h"
#include "platform/script/EngineConfiguration.h"
#include "platform/script/ScriptEngine.h"
#include "saves/CloudSync.h"
#include "saves/VellAndroidHelper.h"

namespace veyra {

using engine::Log;

namespace {

using HookFunction = void (*)();

bool HookIsOurs(const std::function<void()>& hook) {
    const HookFunction* target = hook.target<HookFunction>();
    return target && *target == &AndroidAchievement::StartLoadOnInstance;
}

}  // namespace

AndroidAchievement::AndroidAchievement() { SetServiceIds({}); }

bool AndroidAchievement::IsServiceId(const std::string& id) {
    return id.size() == kServiceIdLength &&
           std::all_of(id.begin(), id.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

std::vector<std::string> AndroidAchievement::ServiceIdsFrom(const engine::EngineConfiguration& config) {
    const nlohmann::json& section = config.Section("gameService");
    const auto it = section.find("achievementIds");
    if (it == section.end() || !it->is_array()) {
        Log::Error("game.json: /gameService/achievementIds must be an array of the " + std::to_string(kServiceIdCount) +
                   " game-service ids of achievements 2 to 31");
        return {};
    }
    if (it->size() != static_cast<std::size_t>(kServiceIdCount))
        Log::Error("game.json: /gameService/achievementIds must hold " + std::to_string(kServiceIdCount) +
                   " ids, not " + std::to_string(it->size()));
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < it->size() && i < static_cast<std::size_t>(kServiceIdCount); ++i) {
        const nlohmann::json& value = (*it)[i];
        if (value.is_string() && IsServiceId(value.get<std::string>())) {
            ids.push_back(value.get<std::string>());
        } else {
            Log::Error("game.json: /gameService/achievementIds/" + std::to_string(i) + " must be an " +
                       std::to_string(kServiceIdLength) + "-character id of letters and digits");
            ids.emplace_back();
        }
    }
    return ids;
}

void AndroidAchievement::SetServiceIds(const std::vector<std::string>& ids) {
    m_Achievements.Clear();
    // Entry 1 has no service counterpart; its key only has to differ from every real id.
    m_Achievements.Add(AchievementValueName(0),
                       Achievement_t(Achievement::ACHIEVEMENT_1, AchievementValueName(0), "", ""));
    std::string skipped;
    for (int number = 2; number <= kAchievementCount; ++number) {
        const auto slot = static_cast<std::size_t>(number - 2);
        const std::string id = slot < ids.size() ? ids[slot] : std::string();
        const auto value = static_cast<Achievement>(number - 1);
        if (!IsServiceId(id) || !m_Achievements.Add(id, Achievement_t(value, id, "", ""))) {
            if (!skipped.empty()) skipped += ", ";
            skipped += AchievementValueName(number - 1);
        }
    }
    // A constructor without configuration leaves every entry out; only a real list is worth a word.
    if (!ids.empty() && !skipped.empty())
        Log::Error("AndroidAchievement: no usable game-service id for " + skipped + "; never reported to the service");
}

void AndroidAchievement::StartLoadOnInstance() {
    if (AndroidAchievement* achievement = instance()) achievement->StartLoadAchievement();
}

// --- lifecycle ---------------------------------------------------------------------------------------

void AndroidAchievement::Awake() {
    SingletonBehaviour<AndroidAchievement>::Awake();
    // A hook someone else installed (a test's counter, say) is theirs to keep.
    std::function<void()>& loadHook = CloudSync::AchievementLoadHook();
    if (!loadHook || HookIsOurs(loadHook)) loadHook = &AndroidAchievement::StartLoadOnInstance;

    const auto config = engine::EngineConfiguration::Load(world().application().contentPath());
    if (!config) {
        Log::Error("AndroidAchievement: " + config.message());
        return;
    }
    SetServiceIds(ServiceIdsFrom(*config));
}

void AndroidAchievement::OnEnable() {
    m_bRequestedStats = false;
    m_bStatsValid = false;
}

void AndroidAchievement::Update() {
    if (m_bStatsValid && !achievementUpdateWaiting) AchievementUpdate(passCancel_.Token()).Forget();
}

void AndroidAchievement::OnDisable() { StopPass(); }

void AndroidAchievement::OnDestroy() {
    StopPass();
    SingletonBehaviour<AndroidAchievement>::OnDestroy();
}

void AndroidAchievement::StopPass() {
    // A stopped pass never resumes its walk; clearing the flag here lets the next enabling poll
    // again instead of waiting forever on a pass that is gone.
    passCancel_.Cancel();
    passCancel_ = engine::CancellationTokenSource();
    achievementUpdateWaiting = false;
}

// --- the query -----------------------------------------------------------------------------------------

void AndroidAchievement::StartLoadAchievement() {
    Log::Debug("Orvo->Google checking achievements");
    engine::Ref<AndroidAchievement> self(this);
    VellAndroidHelper::loadAchievementAction() = [self](const std::vector<VellAchievementEntity>* list) {
        if (AndroidAchievement* achievement = self.get()) achievement->LoadAchievementsComplete(list);
    };
    try {
        VellAndroidHelper::LoadAchievementsGooglePlay();
    } catch (const std::exception& e) {
        // No answer will come: handled as a failed query, so polling still reports what is set.
        Log::Error(std::string("AndroidAchievement: the achievement query could not be sent: ") + e.what());
        LoadAchievementsComplete(nullptr);
    }
}

void AndroidAchievement::LoadAchievementsComplete(const std::vector<VellAchievementEntity>* list) {
    if (list) {
        Log::Debug("Orvo-> Unlock Achievement count:" + std::to_string(list->size()));
        for (const VellAchievementEntity& entity : *list) {
            Log::Debug("Orvo->Android Achievement complete:" + std::to_string(entity.achievementState) + "，id" +
                       entity.achievementId);
            if (entity.achievementState != 0) continue;
            if (Achievement_t* entry = m_Achievements.Find(entity.achievementId)) entry->m_bAchieved = true;
        }
    }
    // A failed query still starts polling: reporting what is set beats reporting nothing.
    m_bStatsValid = true;
}

// --- polling -------------------------------------------------------------------------------------------

engine::Task<> AndroidAchievement::AchievementUpdate(engine::CancellationToken pass) {
    // Stopped with the pass or with the component: either way no wait below resumes normally. An
    // unlock may end the component too, so the loop also asks before touching it again.
    const engine::CancellationToken alive = lifetime_.Token();
    const engine::CancellationTokenSource either{pass, alive};
    const engine::CancellationToken token = either.Token();
    achievementUpdateWaiting = true;
    bool stopped = false;
    try {
        if (engine::ScriptEngine::GetService<engine::CustomVariableManager>()) {
            for (std::size_t i = 0; !alive.IsCancellationRequested() && i < m_Achievements.size(); ++i) {
                co_await engine::Delay(kStepMilliseconds, engine::DelayType::DeltaTime, token);
                if (i >= m_Achievements.size()) break;
                Achievement_t& entry = m_Achievements.at(i).second;
                const int number = ExtendEnum::ToInt(entry.m_eAchievementID) + 1;
                // The engine may have been torn down and brought up again during the wait, so the
                // store is looked up afresh rather than kept from the start of the pass.
                const auto* store = engine::ScriptEngine::GetService<engine::CustomVariableManager>();
                if (!entry.m_bAchieved && store && PolledVariableIsSet(*store, number)) UnlockAchievement(entry);
            }
        }
        if (!alive.IsCancellationRequested()) co_await engine::NextFrame(token);
    } catch (const engine::OperationCanceledException&) {
        // StopPass has already cleared the flag, possibly for a newer pass: leave it alone.
        stopped = true;
    } catch (const std::exception& e) {
        Log::Error(std::string("AndroidAchievement: a polling pass failed: ") + e.what());
    }
    if (!stopped && !alive.IsCancellationRequested()) achievementUpdateWaiting = false;
}

void AndroidAchievement::UnlockAchievement(Achievement_t& achievement) {
    achievement.m_bAchieved = true;
    try {
        VellAndroidHelper::UnlockAchievement(achievement.plat_AchievementId);
    } catch (const std::exception& e) {
        // Fire-and-forget like an unanswered report: not retried, and the pass goes on.
        Log::Error("AndroidAchievement: reporting " + achievement.plat_AchievementId + " failed: " + e.what());
    }
    m_bStoreStats = true;
}

void AndroidAchievement::OnGameStateChange() {
    if (m_bStatsValid) m_bStoreStats = true;
}

}  // namespace veyra
