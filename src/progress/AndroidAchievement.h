#pragma once
// Mirrors the game's achievements to Google Play. It never receives unlock calls: once the game
// service has said which achievements the player already has, it walks its table over and over, one
// entry every two seconds of game time, and reports each entry whose "G_Achievement_n" variable has
// become "True" and that the service does not have yet. Each entry is reported at most once per
// process, and the report is fire-and-forget (the bridge gives no result).
//
// When things happen:
//   Awake                 registers as the process's instance and builds the table from game.json
//                         (gameService.achievementIds: the 30 service ids of achievements 2 to 31).
//                         Also points the startup's achievement-load hook at the instance.
//   OnEnable              clears the "answer arrived" flag: polling stops until the next answer.
//   StartLoadAchievement  called once by the startup when the script engine has initialised; asks
//                         the service for the player's achievements.
//   the answer            (a bridge callback, later frame) marks what the service has and starts
//                         polling, also when the query failed.
//   Update                starts a polling pass when polling is on and no pass is running.
//   OnDisable/OnDestroy   stop the running pass.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/async/CancellationTokenSource.h"
#include "platform/async/Lifetime.h"
#include "platform/async/Task.h"
#include "platform/core/Singleton.h"
#include "progress/AchievementTable.h"

namespace engine {
struct EngineConfiguration;
}

namespace veyra {

struct VellAchievementEntity;

class AndroidAchievement : public SingletonBehaviour<AndroidAchievement> {
public:
    using Achievement = PlatformAchievement;

    struct Achievement_t {
        Achievement_t(Achievement achievement, std::string platformId, std::string name, std::string description)
            : m_eAchievementID(achievement),
              plat_AchievementId(std::move(platformId)),
              m_strName(std::move(name)),
              m_strDescription(std::move(description)) {}

        Achievement m_eAchievementID;
        std::string plat_AchievementId;
        std::string m_strName;
        std::string m_strDescription;
        bool m_bAchieved = false;
    };

    using Table = AchievementTable<Achievement_t>;

    // The service ids of achievements 2 ... 31; entry 1 has none and sits under its value name.
    static constexpr int kServiceIdCount = kAchievementCount - 1;
    static constexpr std::size_t kServiceIdLength = 18;
    static constexpr int kStepMilliseconds = 2000;

    // The table holds entry 1 only until service ids are given (Awake reads them from game.json).
    AndroidAchievement();

    // Rebuilds the table: entry n (2 ... 31) under ids[n - 2]. An id that is missing, not 18 letters
    // and digits, or a repeat is logged and its entry left out (it can then never be reported).
    void SetServiceIds(const std::vector<std::string>& ids);
    // gameService.achievementIds of game.json; problems are logged with their JSON path, and the
    // usable ids are returned in place (an unusable one as an empty string).
    [[nodiscard]] static std::vector<std::string> ServiceIdsFrom(const engine::EngineConfiguration& config);
    [[nodiscard]] static bool IsServiceId(const std::string& id);

    void StartLoadAchievement();
    void OnGameStateChange();

    // What the startup's achievement-load hook runs: the registered instance's StartLoadAchievement,
    // or nothing when there is none.
    static void StartLoadOnInstance();

    [[nodiscard]] const Table& achievements() const { return m_Achievements; }
    [[nodiscard]] bool requestedStats() const { return m_bRequestedStats; }
    [[nodiscard]] bool statsValid() const { return m_bStatsValid; }
    [[nodiscard]] bool updateWaiting() const { return achievementUpdateWaiting; }
    [[nodiscard]] bool storeStats() const { return m_bStoreStats; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void LoadAchievementsComplete(const std::vector<VellAchievementEntity>* list);
    engine::Task<> AchievementUpdate(engine::CancellationToken pass);
    void UnlockAchievement(Achievement_t& achievement);
    void StopPass();

    Table m_Achievements;
    bool m_bRequestedStats = false;
    bool m_bStatsValid = false;
    bool achievementUpdateWaiting = false;
    bool m_bStoreStats = false;

    // Cancelled when the component stops; a pass also ends with the component's lifetime.
    engine::CancellationTokenSource passCancel_;
    engine::Lifetime lifetime_;
};

}  // namespace veyra
