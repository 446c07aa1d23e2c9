/*
 * Carries achievement flags from script variables to the platform's social service. Enabling
 * starts a chain of two callbacks, the sign-in and then the list of completed achievements, and
 * the end of that chain sets m_bStatsValid, the gate that Update checks before it polls. The
 * m_bAchieved flags in the table join both halves: set from the loaded list or at the moment of
 * reporting, they keep an entry from being polled again.
 */
#include "progress/GameCenterIOSAchievement.h"

#include <memory>

#include "platform/core/Log.h"
#include "platform/script/CustomVariableManager.h"
#include "platform/script/ScriptEngine.h"

namespace veyra {

using engine::Log;

GameCenterIOSAchievement::GameCenterIOSAchievement() {
    // The index gives both the enum value and, through AchievementValueName, the table key. The
    // key has to equal the service's id, because loaded achievements are matched to entries by
    // that id.
    for (int i = 0; i < kAchievementCount; ++i)
        m_Achievements.Add(AchievementValueName(i), Achievement_t(static_cast<Achievement>(i), "", ""));
}

void GameCenterIOSAchievement::OnEnable() {
    m_bRequestedStats = false;
    m_bStatsValid = false;
    const unsigned enabling = ++enabling_;
    const std::shared_ptr<engine::SocialPlatform> platform = engine::SocialPlatform::Current();
    if (!platform) {
        Log::Warning("GameCenterIOSAchievement: no social platform on this device; achievements are not reported");
        return;
    }
    // The answer can outlive the component, so the callback holds a Ref and tests it for null. It
    // also compares the captured number: if the first enabling is still waiting when the second
    // begins, 1 no longer equals 2 and the old answer is ignored.
    engine::Ref<GameCenterIOSAchievement> self(this);
    platform->Authenticate([self, enabling](bool success, const std::string&) {
        GameCenterIOSAchievement* component = self.get();
        if (component && component->enabling_ == enabling) component->ProcessAuthentication(success);
    });
}

void GameCenterIOSAchievement::ProcessAuthentication(bool success) {
    if (!success) {
        Log::Debug("Orvo->Social Auth Failed");
        return;
    }
    Log::Debug("Orvo->Social Auth Success, checking achievements");
    const std::shared_ptr<engine::SocialPlatform> platform = engine::SocialPlatform::Current();
    if (!platform) {
        Log::Warning("GameCenterIOSAchievement: the social platform went away after sign-in");
        return;
    }
    engine::Ref<GameCenterIOSAchievement> self(this);
    const unsigned enabling = enabling_;
    platform->LoadAchievements([self, enabling](std::vector<engine::SocialAchievement> list) {
        GameCenterIOSAchievement* component = self.get();
        if (component && component->enabling_ == enabling) component->ProcessLoadedAchievements(&list);
    });
}

void GameCenterIOSAchievement::ProcessLoadedAchievements(const std::vector<engine::SocialAchievement>* achievements) {
    const std::size_t count = achievements ? achievements->size() : 0;
    Log::Debug("Orvo-> Unlock Achievement count:" + std::to_string(count));
    if (achievements) {
        for (const engine::SocialAchievement& achievement : *achievements) {
            Log::Debug(std::string("Orvo->iOS Achievement complete:") + (achievement.completed ? "True" : "False") +
                       "，id" + achievement.id);
            if (!achievement.completed) continue;
            // An id that the table does not hold is skipped, and no entry is added for it.
            if (Achievement_t* entry = m_Achievements.Find(achievement.id)) entry->m_bAchieved = true;
        }
    }
    // Set for a null or empty list too, so a player with nothing completed yet still gets reports.
    m_bStatsValid = true;
}

void GameCenterIOSAchievement::Update() {
    if (!m_bStatsValid) return;
    const auto* store = engine::ScriptEngine::GetService<engine::CustomVariableManager>();
    if (!store) return;
    for (auto& [id, entry] : m_Achievements) {
        if (entry.m_bAchieved) continue;
        // Enum values start at 0 but the variables are numbered from 1, so value 0 polls number 1.
        if (PolledVariableIsSet(*store, ExtendEnum::ToInt(entry.m_eAchievementID) + 1)) UnlockAchievement(entry);
    }
}

void GameCenterIOSAchievement::UnlockAchievement(Achievement_t& achievement) {
    // Marked before the answer, so the next frame does not send it again.
    achievement.m_bAchieved = true;
    const std::string id = AchievementValueName(ExtendEnum::ToInt(achievement.m_eAchievementID));
    const std::shared_ptr<engine::SocialPlatform> platform = engine::SocialPlatform::Current();
    if (platform) {
        platform->ReportProgress(
            id, kCompletePercent,
            [self = engine::Ref<GameCenterIOSAchievement>(this), id](bool success, const std::string&) {
                // The entry is looked up again by id, since the component may be gone by now. A
                // failure leaves the flag set.
                if (success) {
                    if (GameCenterIOSAchievement* component = self.get())
                        if (Achievement_t* entry = component->m_Achievements.Find(id)) entry->m_bAchieved = true;
                    Log::Debug("UnlockAchievement Success：" + id);
                } else {
                    Log::Debug("UnlockAchievement Fail:" + id);
                }
            });
    } else {
        Log::Debug("UnlockAchievement Fail:" + id);
    }
    m_bStoreStats = true;
}

void GameCenterIOSAchievement::OnGameStateChange() {
    if (m_bStatsValid) m_bStoreStats = true;
}

}  // namespace veyra
